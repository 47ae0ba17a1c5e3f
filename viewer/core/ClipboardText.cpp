/*
 * Turns a list selection into clipboard text: each list item is mapped through `visibleRows` to a
 * row of `cells`, and items that reach no row are dropped instead of failing the copy. Both
 * builders share that mapping through RowOfItem and end each line they emit with kLineEnd, so an
 * empty selection gives an empty string.
 */
#include "viewer/core/ClipboardText.h"

#include "xml/Utf.h"

namespace quorin {

namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";

const std::vector<std::u16string>* RowOfItem(const TCellTable& cells, const std::vector<int>& visibleRows,
                                             int item) {
  // ModelRowOfItem only checks the item against `visibleRows`; this second check catches a stored
  // row past the table's end, e.g. visibleRows {0, 5} over a 3-row table makes item 1 null.
  const int row = ModelRowOfItem(visibleRows, item);
  if (row < 0 || row >= static_cast<int>(cells.size())) return nullptr;
  return &cells[static_cast<std::size_t>(row)];
}

}  // namespace

std::u16string ColumnDelimiterFrom(std::u16string_view setting) {
  if (setting.empty()) return u"\t";
  // A lone high surrogate followed by anything else is returned alone; ";," gives ";".
  if (setting.size() >= 2 && xml::IsHighSurrogate(setting[0]) && xml::IsLowSurrogate(setting[1])) {
    return std::u16string(setting.substr(0, 2));
  }
  return std::u16string(setting.substr(0, 1));
}

int ModelRowOfItem(const std::vector<int>& visibleRows, int item) {
  if (item < 0 || item >= static_cast<int>(visibleRows.size())) return -1;
  const int row = visibleRows[static_cast<std::size_t>(item)];
  // Every negative entry comes back as -1, so callers test one value.
  return row < 0 ? -1 : row;
}

std::u16string BuildColumnCellsText(const TCellTable& cells, const std::vector<int>& visibleRows,
                                    const std::vector<int>& items, int col) {
  std::u16string text;
  if (col < 0) return text;
  for (int item : items) {
    const auto* row = RowOfItem(cells, visibleRows, item);
    // Rows may be ragged: a row too short for `col` adds no blank line, so the text can have fewer
    // lines than `items` has entries.
    if (row == nullptr || col >= static_cast<int>(row->size())) continue;
    text += (*row)[static_cast<std::size_t>(col)];
    text += kLineEnd;
  }
  return text;
}

std::u16string BuildRowsText(const TCellTable& cells, const std::vector<int>& visibleRows,
                             const std::vector<int>& items, std::u16string_view delimiter) {
  std::u16string text;
  for (int item : items) {
    const auto* row = RowOfItem(cells, visibleRows, item);
    if (row == nullptr) continue;
    for (std::size_t col = 0; col < row->size(); ++col) {
      // Delimiters go only between cells: three cells get two and no trailing one, and a row with
      // no cells still yields a bare CR LF.
      if (col > 0) text += delimiter;
      text += (*row)[col];
    }
    text += kLineEnd;
  }
  return text;
}

}  // namespace quorin
