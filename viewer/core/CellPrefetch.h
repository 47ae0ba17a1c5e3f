// Passes over a large table wait mostly for memory: each row's cells lie in a block of their own,
// and each row element in the document is far from the next, so the loops that read every row
// ask for a row ahead before they need it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "viewer/core/FilterMatch.h"

namespace quorin {

// How far ahead a pass fetches; far enough to hide the wait, near enough to stay in the cache.
inline constexpr std::size_t kCellPrefetchDistance = 8;

// Asks for the memory at `address` (which may be null) without waiting for it.
inline void PrefetchNode(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  if (address != nullptr) __builtin_prefetch(address);
#else
  (void)address;
#endif
}

inline void PrefetchCells(const TCellRow& row) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(row.data());
#else
  (void)row;
#endif
}

// The row that list position `i + kCellPrefetchDistance` shows, when there is one.
inline void PrefetchVisibleRow(const TCellRows& cells, const std::vector<std::int32_t>& visibleRows,
                               std::size_t i) {
  const std::size_t ahead = i + kCellPrefetchDistance;
  if (ahead >= visibleRows.size()) return;
  const std::int32_t row = visibleRows[ahead];
  if (row >= 0 && static_cast<std::size_t>(row) < cells.size()) PrefetchCells(cells[static_cast<std::size_t>(row)]);
}

}  // namespace quorin
