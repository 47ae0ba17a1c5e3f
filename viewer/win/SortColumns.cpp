// Header clicks stepping a column through ascending, descending and document order.
#include "viewer/core/SortRows.h"
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

// Returns the header's item count, or 0 without a header; the optional out-parameter also hands
// back the header handle.
int HeaderCount(HWND list, HWND* headerOut = nullptr) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (headerOut != nullptr) *headerOut = header;
  return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

}  // namespace

// Commits an open cell editor and clears FLastSearchText before the row order can change.
// StepSortState then uses the column, the header count and the current sort state to pick sorting,
// restoring document order or nothing.
void TXmlViewer::ToggleSortColumn(int col) {
  EndCellEdit(true);
  FLastSearchText.clear();
  HWND header = nullptr;
  const int count = HeaderCount(FListWnd, &header);
  switch (StepSortState(col, count, FSortColumn, FSortDescending)) {
    case SortStep::kNothing:
      return;
    case SortStep::kSortAscending:
    case SortStep::kSortDescending:
      SortRows();
      break;
    case SortStep::kRestoreOrder:
      RestoreRowOrder();
      break;
  }
  // The arrow moves at once.
  if (header != nullptr) RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // The header is repainted at once; the list is only invalidated, so its rows redraw in the new
  // order on the next paint.
  InvalidateRect(FListWnd, nullptr, TRUE);
}

void TXmlViewer::SortRows() {
  // A sort column outside the header's items, or fewer than two visible rows, leaves FVisibleRows
  // unchanged.
  if (FSortColumn < 0 || FSortColumn >= HeaderCount(FListWnd) || FVisibleRows.size() < 2) return;
  SortVisibleRows(FVisibleRows, FCells, FSortColumn, FSortDescending);
}

void TXmlViewer::RestoreRowOrder() { RestoreDocumentOrder(FVisibleRows); }

}  // namespace quorin
