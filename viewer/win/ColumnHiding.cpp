// Hiding a grid column (width 0, which the rest of the grid takes as hidden) and showing every
// column again with fitted widths.
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

int HeaderItemCount(HWND list) {
  if (list == nullptr) return 0;
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (header == nullptr) return 0;
  return static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

}  // namespace

void TXmlViewer::HideColumn(int col) {
  if (col < 0 || col >= HeaderItemCount(FListWnd)) return;
  SendMessageW(FListWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), 0);
  InvalidateColumnGeometry();
  // The filter edit of a column that no longer meets the list is hidden.
  if (!FUpdating) LayoutFilterEdits();
}

void TXmlViewer::ShowAllColumns() {
  // Width 1, not 0: fitting leaves a column of width 0 hidden.
  const int count = HeaderItemCount(FListWnd);
  for (int col = 0; col < count; ++col) SendMessageW(FListWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), 1);
  InvalidateColumnGeometry();
  AutoSizeColumnsLocked();
}

}  // namespace quorin
