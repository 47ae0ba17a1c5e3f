// The texts the grid's copy commands put on the clipboard, built from the table model. Cell texts
// are copied as the model holds them, neither escaped nor quoted; every line of a multi-line copy,
// the last included, ends with CR LF. Portable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorin {

using TCellTable = std::vector<std::vector<std::u16string>>;

// The delimiter from the "column-delimiter" setting: its first character, a tab when it is empty.
// A character outside the BMP is kept whole (both halves of its surrogate pair).
std::u16string ColumnDelimiterFrom(std::u16string_view setting);

// The model row a list item shows, or -1 when the item is not a visible row.
int ModelRowOfItem(const std::vector<int>& visibleRows, int item);

// Column `col` of each of the given list items, each followed by CR LF; items whose row has no such
// column are left out. Empty when `col` is negative.
std::u16string BuildColumnCellsText(const TCellTable& cells, const std::vector<int>& visibleRows,
                                    const std::vector<int>& items, int col);

// Every cell of each of the given list items' rows, joined by `delimiter`, each row followed by CR LF.
std::u16string BuildRowsText(const TCellTable& cells, const std::vector<int>& visibleRows,
                             const std::vector<int>& items, std::u16string_view delimiter);

}  // namespace quorin
