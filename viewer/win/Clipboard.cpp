// The grid's copy commands: the current cell, the current column of the selected rows, the
// selected rows, the current column of all visible rows and the XPath of a node. They read the
// table model and change nothing.
#include "viewer/win/Clipboard.h"

#include <cstring>
#include <vector>

#include "plugin/Settings.h"
#include "viewer/core/ClipboardText.h"
#include "viewer/core/NodeHelpers.h"
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

int NextSelectedItem(HWND list, int after) {
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(after), LVNI_SELECTED));
}

// The selected list items in ascending order.
std::vector<int> SelectedItems(HWND list) {
  std::vector<int> items;
  if (list == nullptr) return items;
  for (int item = NextSelectedItem(list, -1); item >= 0; item = NextSelectedItem(list, item)) {
    // The list answers from the given item on, so each answer lies beyond the last.
    if (!items.empty() && item <= items.back()) break;
    items.push_back(item);
  }
  return items;
}

// The model row of the selected item with the lowest index, -1 when there is none.
int FirstSelectedModelRow(HWND list, const std::vector<int>& visibleRows) {
  if (list == nullptr) return -1;
  return ModelRowOfItem(visibleRows, NextSelectedItem(list, -1));
}

}  // namespace

void CopyTextToClipboard(std::u16string_view text, HWND owner) {
  const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (block == nullptr) return;
  void* data = GlobalLock(block);
  if (data == nullptr) {
    GlobalFree(block);
    return;
  }
  std::memcpy(data, text.data(), text.size() * sizeof(char16_t));
  static_cast<char16_t*>(data)[text.size()] = u'\0';
  GlobalUnlock(block);

  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  // The block belongs to the clipboard only once it has taken it.
  if (SetClipboardData(CF_UNICODETEXT, block) == nullptr) GlobalFree(block);
  CloseClipboard();
}

void TXmlViewer::CopyCell() {
  if (FTextWnd != nullptr && GetFocus() == FTextWnd) {
    SendMessageW(FTextWnd, WM_COPY, 0, 0);  // the rich edit copies its own selection
    return;
  }
  const int row = FirstSelectedModelRow(FListWnd, FVisibleRows);
  if (row < 0 || row >= static_cast<int>(FCells.size())) return;
  const auto& cells = FCells[static_cast<std::size_t>(row)];
  if (FCurCol < 0 || FCurCol >= static_cast<int>(cells.size())) return;
  CopyTextToClipboard(cells[static_cast<std::size_t>(FCurCol)], FMainWnd);
}

void TXmlViewer::CopySelectedColumnCells() {
  if (FCurCol < 0) return;
  const std::u16string text = BuildColumnCellsText(FCells, FVisibleRows, SelectedItems(FListWnd), FCurCol);
  if (!text.empty()) CopyTextToClipboard(text, FMainWnd);
}

void TXmlViewer::CopyRows() {
  // Read at every copy; hidden columns are copied like the others.
  const std::u16string delimiter = ColumnDelimiterFrom(ReadSetting(settings::kColumnDelimiter));
  const std::u16string text = BuildRowsText(FCells, FVisibleRows, SelectedItems(FListWnd), delimiter);
  if (!text.empty()) CopyTextToClipboard(text, FMainWnd);
}

void TXmlViewer::CopyColumn() {
  if (FCurCol < 0) return;
  // Every list item in list order, which is the filtered and sorted order.
  std::vector<int> items(FVisibleRows.size());
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = static_cast<int>(i);
  const std::u16string text = BuildColumnCellsText(FCells, FVisibleRows, items, FCurCol);
  if (!text.empty()) CopyTextToClipboard(text, FMainWnd);
}

void TXmlViewer::CopyXPath() {
  // The row's node when the list has the focus (a context menu gives it the focus first), else
  // the tree's selected node.
  xml::Node* node = nullptr;
  if (FListWnd != nullptr && GetFocus() == FListWnd) {
    const int row = FirstSelectedModelRow(FListWnd, FVisibleRows);
    if (row >= 0 && row < static_cast<int>(FRowNodes.size())) node = FRowNodes[static_cast<std::size_t>(row)];
  }
  if (node == nullptr) node = GetSelectedNode();
  if (node == nullptr) return;
  CopyTextToClipboard(BuildNodeXPath(node), FMainWnd);
}

}  // namespace quorin
