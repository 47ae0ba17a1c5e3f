/*
 * Computes new column widths and decimal-alignment data for the grid in one pass over its visible
 * rows. FitColumns starts each resized column at its header width and sets its limit. One
 * FittingPass then measures an evenly spread sample of rows for width and alignment, and
 * afterwards checks every other visible row for alignment alone. FittingPass writes straight into
 * the result, reads the limits through references it shares with FitColumns, and reuses its split
 * buffers from cell to cell.
 */
#include "viewer/core/GridFitting.h"

#include <algorithm>

#include "viewer/core/CellPrefetch.h"
#include "viewer/core/DecimalAlign.h"
#include "viewer/core/TextWidthCache.h"

namespace quorin {
namespace {

class FittingPass {
 public:
  FittingPass(const TCellRows& cells, const TColumnFitSettings& settings, TextWidthCache& measurer,
              TColumnFitResult& result, std::vector<std::int32_t>& limit)
      : cells_(cells), settings_(settings), measurer_(measurer), result_(result), limit_(limit) {}

  // Width grows only for a column marked for resizing (width 0 or more) that is still under its
  // limit; `measure` false checks alignment only. A cell whose split gives kind 0 turns alignment
  // off for its whole column, and later cells then skip that column.
  void MeasureCell(std::size_t col, std::int32_t row, bool measure) {
    if (row < 0 || static_cast<std::size_t>(row) >= cells_.size()) return;
    const TCellRow& cellRow = cells_[row];
    if (col >= cellRow.size()) return;
    const std::u16string& text = cellRow[col];
    std::int32_t& width = result_.newWidths[col];
    if (measure && width >= 0 && (limit_[col] <= 0 || limit_[col] > width)) {
      width = std::max(width, measurer_.Width(text) + settings_.cellPadding);
      // Example: with limit 300 and width 120, a cell measuring 410 with padding sets the width to
      // 410, which is then cut to 300. From then on the column is no longer measured.
      if (limit_[col] > 0 && limit_[col] < width) width = limit_[col];
    }
    if (settings_.decimalAlign && result_.decimalAligned[col]) {
      const int kind = SplitDecimalNumberInPlace(text, intPart_, fracPart_, sep_);
      if (kind == 0) {
        result_.decimalAligned[col] = false;
        result_.hasFraction[col] = false;
        result_.intPartWidths[col] = 0;
        return;
      }
      if (kind == 2) result_.hasFraction[col] = true;
      result_.intPartWidths[col] = std::max(result_.intPartWidths[col], measurer_.Width(intPart_));
    }
  }

 private:
  const TCellRows& cells_;
  const TColumnFitSettings& settings_;
  TextWidthCache& measurer_;
  TColumnFitResult& result_;
  std::vector<std::int32_t>& limit_;
  std::u16string_view intPart_, fracPart_;
  char16_t sep_ = 0;
};

}  // namespace

TColumnFitResult FitColumns(const std::vector<std::int32_t>& currentWidths,
                            const std::vector<std::u16string>& headers, const TCellRows& cells,
                            const std::vector<std::int32_t>& visibleRows,
                            const TColumnFitSettings& settings, TextMeasurer& textMeasurer) {
  TextWidthCache measurer(textMeasurer);
  const std::size_t columnCount = currentWidths.size();
  TColumnFitResult result;
  result.newWidths.assign(columnCount, -1);
  result.intPartWidths.assign(columnCount, 0);
  result.hasFraction.assign(columnCount, false);
  result.decimalAligned.assign(columnCount, false);
  // With neither setting on, every width stays -1 and no column is aligned.
  if (!settings.resize && !settings.decimalAlign) return result;

  const std::int32_t visibleCount = static_cast<std::int32_t>(visibleRows.size());
  // Example: 5000 visible rows and 1000 samples take the rows at positions j*4999/999, from 0 up
  // to 4999.
  const std::int32_t samples = MinPositive(visibleCount, settings.maxSamples);
  std::vector<std::int32_t> limit(columnCount, 0);
  for (std::size_t i = 0; i < columnCount; ++i) {
    // Alignment starts on for every column, hidden ones included, and only a cell that does not
    // split turns it off. With no sample it stays off.
    result.decimalAligned[i] = settings.decimalAlign && samples > 0;
    if (settings.resize && currentWidths[i] != 0) {
      const std::u16string_view header = i < headers.size() ? std::u16string_view(headers[i])
                                                            : std::u16string_view();
      const std::int32_t headerWidth = measurer.Width(header) + settings.headerPadding;
      result.newWidths[i] = headerWidth;
      limit[i] = (columnCount == 2 && i == 1) ? 0 : settings.maxWidth;
      // Example: with maxWidth 300 and a header 340 wide, column 0 is set to 300. That already
      // equals its limit, so no cell of that column is measured.
      if (columnCount == 2 && i == 0 && limit[0] > 0 && limit[0] < result.newWidths[0]) {
        result.newWidths[0] = limit[0];
      }
    }
  }

  FittingPass pass(cells, settings, measurer, result, limit);
  std::vector<bool> sampled;
  // Marks the positions already examined as samples, so the second walk does not split their cells
  // again.
  if (settings.decimalAlign) sampled.assign(visibleRows.size(), false);
  for (std::int32_t j = 0; j < samples; ++j) {
    const std::int32_t k = SampleRowIndex(j, samples, visibleCount);
    if (settings.decimalAlign) sampled[k] = true;
    const std::int32_t row = visibleRows[k];
    for (std::size_t i = 0; i < columnCount; ++i) pass.MeasureCell(i, row, true);
  }

  if (settings.decimalAlign) {
    std::vector<std::size_t> aligned;
    for (std::size_t i = 0; i < columnCount; ++i) {
      if (result.decimalAligned[i]) aligned.push_back(i);
    }
    // When every column has lost alignment, the walk over all rows is skipped.
    if (!aligned.empty()) {
      for (std::size_t k = 0; k < visibleRows.size(); ++k) {
        PrefetchVisibleRow(cells, visibleRows, k);
        if (sampled[k]) continue;
        for (const std::size_t i : aligned) {
          // Rechecked for each cell because a column can lose alignment partway through the walk.
          if (result.decimalAligned[i]) pass.MeasureCell(i, visibleRows[k], false);
        }
      }
    }
  }
  return result;
}

}  // namespace quorin
