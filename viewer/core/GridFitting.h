// Column fitting of the grid: widths from the header and a sample of the visible rows, and the
// decimal-alignment data of every column. The window side measures texts and applies the widths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/FilterMatch.h"
#include "viewer/core/TextMeasurer.h"

namespace quorin {

// 0 when a <= 0 or b <= 0, else the smaller.
constexpr std::int32_t MinPositive(std::int32_t a, std::int32_t b) {
  return (a <= 0 || b <= 0) ? 0 : (a < b ? a : b);
}

// Index of sample i of n spread evenly over m rows; the first and last rows are samples when n >= 2.
constexpr std::int32_t SampleRowIndex(std::int32_t i, std::int32_t n, std::int32_t m) {
  if (m <= 1 || n <= 1) return 0;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(i) * (m - 1) / (n - 1));
}

struct TColumnFitSettings {
  bool resize = true;         // compute new widths (else alignment data only)
  bool decimalAlign = true;   // the "decimal-align" setting
  std::int32_t maxSamples = 1000;  // "max-column-samples"
  std::int32_t maxWidth = 300;     // scaled "max-column-width"; 0 or less: no limit
  std::int32_t headerPadding = 24; // scaled, added to the header text's width
  std::int32_t cellPadding = 16;   // scaled, added to a cell text's width
};

struct TColumnFitResult {
  std::vector<std::int32_t> newWidths;  // -1: leave the column's width alone
  std::vector<std::int32_t> intPartWidths;
  std::vector<bool> hasFraction;
  std::vector<bool> decimalAligned;
};

// One fitting pass over columns described by their current widths and header texts (a width of 0
// is a hidden column, never resized). Every visible row is examined for alignment; only the
// samples are measured for width, and a column stops being measured once it reaches its limit.
// In a table of exactly two columns, column 1 has no limit and column 0 may be cut below its header.
// A text that recurs in the pass is measured once (TextWidthCache).
TColumnFitResult FitColumns(const std::vector<std::int32_t>& currentWidths,
                            const std::vector<std::u16string>& headers, const TCellRows& cells,
                            const std::vector<std::int32_t>& visibleRows,
                            const TColumnFitSettings& settings, TextMeasurer& measurer);

}  // namespace quorin
