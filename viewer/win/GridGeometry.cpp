// Where each grid column lies on screen: the cache of left edges and widths in list client
// coordinates, the hit test of the current cell and scrolling it into view.
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

int HeaderCount(HWND list) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// The list view changes its scroll position by itself when it grows (and sends no scroll message
// then): a cache taken at another position is refilled. Column 0's left is minus that position.
bool CachedAtScrollPosition(const TXmlViewer& viewer) {
  return viewer.FColLefts.empty() || viewer.FListWnd == nullptr ||
         viewer.FColLefts[0] == -GetScrollPos(viewer.FListWnd, SB_HORZ);
}

}  // namespace

void TXmlViewer::InvalidateColumnGeometry() { FColGeometryValid = false; }

void TXmlViewer::CacheColumnGeometry() {
  if (FColGeometryValid && CachedAtScrollPosition(*this)) return;
  const int count = FListWnd != nullptr ? HeaderCount(FListWnd) : 0;
  FColLefts.assign(static_cast<std::size_t>(count), 0);
  FColWidths.assign(static_cast<std::size_t>(count), 0);
  int x = FListWnd != nullptr ? -GetScrollPos(FListWnd, SB_HORZ) : 0;
  for (int i = 0; i < count; ++i) {
    FColLefts[i] = x;
    FColWidths[i] = static_cast<int>(SendMessageW(FListWnd, LVM_GETCOLUMNWIDTH, i, 0));
    x += FColWidths[i];
  }
  FColGeometryValid = true;
}

bool TXmlViewer::GetColumnRect(int col, RECT& rect) {
  if (!IsWindow(FListWnd)) return false;
  CacheColumnGeometry();
  if (col < 0 || col >= static_cast<int>(FColLefts.size())) return false;
  GetClientRect(FListWnd, &rect);
  rect.left = FColLefts[col];
  rect.right = rect.left + FColWidths[col];
  return rect.right > rect.left;
}

bool TXmlViewer::GetColumnRectInTab(int col, const RECT& clip, RECT& rect) {
  if (!GetColumnRect(col, rect)) return false;
  MapWindowPoints(FListWnd, FTabWnd, reinterpret_cast<POINT*>(&rect), 2);
  return rect.right > clip.left && rect.left < clip.right;
}

void TXmlViewer::HitTestCell(POINT screenPoint) {
  if (!IsWindow(FListWnd)) return;
  const int count = HeaderCount(FListWnd);
  POINT point = screenPoint;
  ScreenToClient(FListWnd, &point);
  RECT client{};
  GetClientRect(FListWnd, &client);
  if (!PtInRect(&client, point)) return;

  LVHITTESTINFO hit{};
  hit.pt = point;
  SendMessageW(FListWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (hit.iItem >= 0) FCurRow = hit.iItem;

  CacheColumnGeometry();
  // Hidden columns have width 0, so no point lands on them.
  for (std::size_t i = 0; i < FColLefts.size(); ++i) {
    if (FColLefts[i] <= point.x && point.x < FColLefts[i] + FColWidths[i]) {
      FCurCol = static_cast<int>(i);
      break;
    }
  }
  if (FCurCol < 0) FCurCol = 0;
  if (count > 0 && FCurCol >= count) FCurCol = count - 1;
}

void TXmlViewer::EnsureCellVisible() {
  if (!IsWindow(FListWnd)) return;
  if (FCurRow < 0 || FCurRow >= static_cast<int>(FVisibleRows.size())) return;
  if (FCurCol < 0 || FCurCol >= HeaderCount(FListWnd)) return;
  SendMessageW(FListWnd, LVM_ENSUREVISIBLE, FCurRow, FALSE);
  RECT column{};
  if (!GetColumnRect(FCurCol, column)) return;
  RECT client{};
  GetClientRect(FListWnd, &client);
  // A column that sticks out on either side comes to the left edge, even when a smaller scroll
  // would show it whole.
  const int dx = (column.left < client.left || column.right > client.right) ? column.left - client.left : 0;
  if (dx == 0) return;
  SendMessageW(FListWnd, LVM_SCROLL, dx, 0);
  InvalidateColumnGeometry();
  LayoutFilterEdits();
  const auto header = reinterpret_cast<HWND>(SendMessageW(FListWnd, LVM_GETHEADER, 0, 0));
  if (header != nullptr) InvalidateRect(header, nullptr, FALSE);
}

}  // namespace quorin
