// Sorting the grid's visible rows: the comparison of two cell texts and the two stable merge sorts
// (by a column, and back into document order).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "viewer/core/FilterMatch.h"
#include "viewer/platform/LocaleCompare.h"

namespace quorin {

// -1, 0 or 1. Two numbers (the filters' number reading) compare by value, a NaN tying with
// everything; otherwise the locale order (case and width ignored, digit runs as numbers), and the
// ordinal order when the locale comparison fails. Texts are compared as stored.
int CompareCellValues(std::u16string_view a, std::u16string_view b,
                      LocaleCompareFunction localeCompare = LocaleCompareStrings);

// Stable top-down merge sort of `visibleRows` (model row indexes) by the cells of column `col`,
// descending by negating each comparison, so ties keep their current order in both directions.
// Fewer than two rows, or a negative column, change nothing. Each cell's number is read once per
// sort; the order is exactly that of comparing the texts afresh each time. A column of numbers
// only (no NaN) takes a stable radix sort by value, which gives that same order.
void SortVisibleRows(std::vector<std::int32_t>& visibleRows, const TCellRows& cells,
                     std::int32_t col, bool descending,
                     LocaleCompareFunction localeCompare = LocaleCompareStrings);

// The same merge sort by row index: the visible rows return to document order.
void RestoreDocumentOrder(std::vector<std::int32_t>& visibleRows);

// The header click cycle: another column starts ascending; the sort column goes ascending ->
// descending -> off (-1, document order).
enum class SortStep { kNothing, kSortAscending, kSortDescending, kRestoreOrder };
SortStep StepSortState(std::int32_t col, std::int32_t columnCount, std::int32_t& sortColumn,
                       bool& sortDescending);

}  // namespace quorin
