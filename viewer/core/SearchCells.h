// The host's find command over the grid: the cells of the visible rows in list order, row by row
// and column by column, continuing from the last hit, forwards or backwards, without wrapping.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/FilterMatch.h"

namespace quorin {

// The host's search flags.
inline constexpr std::int32_t kSearchFindFirst = 1;
inline constexpr std::int32_t kSearchMatchCase = 2;
inline constexpr std::int32_t kSearchWholeWords = 4;
inline constexpr std::int32_t kSearchBackwards = 8;

// Position value that stands for the end of a cell.
inline constexpr std::int32_t kSearchEnd = 2147483647;

// Where the next search continues. An empty lastText makes the next search start afresh.
struct TGridSearchState {
  std::u16string lastText;
  std::int32_t lastFlags = 0;  // match-case and whole-word bits, plus 8 when it ran backwards
  std::int32_t row = 0;        // visible row of the last hit (or where a fresh search starts)
  std::int32_t col = 0;
  std::int32_t pos = 1;        // 1-based; forwards the first start allowed, backwards the end limit
};

enum class SearchOutcome { kEmptyText, kNotFound, kFound };

struct TGridSearchResult {
  SearchOutcome outcome = SearchOutcome::kNotFound;
  std::int32_t row = -1;  // visible row (list item) of the hit
  std::int32_t col = -1;
  std::int32_t pos = 0;   // 1-based position of the match in the cell
};

// One search step. An empty text changes nothing. A changed text, changed case or whole-word
// bits, or find-first that is not a mere reversal of direction start afresh (first cell forwards,
// last cell backwards); reversing the direction steps over the match currently shown.
TGridSearchResult SearchGridCells(TGridSearchState& state, std::u16string_view text,
                                  std::int32_t flags, const TCellRows& cells,
                                  const std::vector<std::int32_t>& visibleRows);

// '0'-'9', 'A'-'Z', '_', 'a'-'z' and every code unit from U+0080.
bool IsSearchWordChar(char16_t c);

}  // namespace quorin
