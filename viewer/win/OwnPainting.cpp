// The tab strip, the status bar and the list's column header, painted in the theme colours.
#include "viewer/win/OwnPainting.h"

#include <array>

#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

// Ends the paint on every path once BeginPaint gave a DC.
class PaintScope {
 public:
  explicit PaintScope(HWND wnd) : wnd_(wnd) { dc_ = BeginPaint(wnd, &paint_); }
  ~PaintScope() {
    if (dc_ != nullptr) EndPaint(wnd_, &paint_);
  }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND wnd_;
  PAINTSTRUCT paint_{};
  HDC dc_ = nullptr;
};

// Selects the viewer's font when it has one and puts the previous one back.
class FontScope {
 public:
  FontScope(HDC dc, HFONT font) : dc_(dc) {
    if (font != nullptr) previous_ = static_cast<HFONT>(SelectObject(dc, font));
  }
  ~FontScope() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
  }
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  HDC dc_;
  HFONT previous_ = nullptr;
};

// The header item's cell: the column's rectangle from the geometry cache, mapped into the header
// and clipped to it; the header's own item rectangle when that gives nothing.
RECT HeaderCellRect(TXmlViewer& viewer, HWND header, int col, const RECT& itemRect) {
  RECT column{};
  if (!viewer.GetColumnRect(col, column)) return itemRect;
  MapWindowPoints(viewer.FListWnd, header, reinterpret_cast<POINT*>(&column), 2);
  column.top = itemRect.top;
  column.bottom = itemRect.bottom;
  RECT headerClient{};
  GetClientRect(header, &headerClient);
  if (column.left < headerClient.left) column.left = headerClient.left;
  if (column.right > headerClient.right) column.right = headerClient.right;
  return column.right > column.left ? column : itemRect;
}

LRESULT DrawHeaderItem(TXmlViewer& viewer, const NMCUSTOMDRAW& draw) {
  const int col = static_cast<int>(draw.dwItemSpec);
  FillSolid(draw.hdc, draw.rc, viewer.FHeaderBackColor);

  std::array<wchar_t, 4096> text{};
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  SendMessageW(draw.hdr.hwndFrom, HDM_GETITEMW, col, reinterpret_cast<LPARAM>(&item));

  SetTextColor(draw.hdc, viewer.FHeaderTextColor);
  SetBkMode(draw.hdc, TRANSPARENT);

  RECT cell = HeaderCellRect(viewer, draw.hdr.hwndFrom, col, draw.rc);
  RECT textRect = cell;
  textRect.left += viewer.ScaleByDpi(6);
  const bool sorted = col == viewer.FSortColumn;
  if (sorted) textRect.right -= viewer.ScaleByDpi(18);  // room for the arrow
  DrawTextW(draw.hdc, text.data(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  if (sorted) DrawSortArrow(draw.hdc, cell, viewer.FSortDescending, viewer.FDpi, viewer.FHeaderTextColor);
  DrawEdge(draw.hdc, &cell, BDR_SUNKENOUTER, BF_RIGHT | BF_BOTTOM);
  return CDRF_SKIPDEFAULT;
}

}  // namespace

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  if (brush == nullptr) return;
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

LRESULT DrawListHeader(TXmlViewer& viewer, const NMCUSTOMDRAW& draw, bool& handled) {
  handled = true;
  switch (draw.dwDrawStage) {
    case CDDS_PREPAINT:
      FillSolid(draw.hdc, draw.rc, viewer.FHeaderBackColor);
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return DrawHeaderItem(viewer, draw);
    default:
      handled = false;
      return 0;
  }
}

void PaintTabs(TXmlViewer& viewer, HWND tabWnd) {
  PaintScope paint(tabWnd);
  const HDC dc = paint.dc();
  if (dc == nullptr) return;

  RECT client{};
  GetClientRect(tabWnd, &client);
  FillSolid(dc, client, viewer.FBackColor);
  // The filter band is painted here as well, or the tabs' next repaint would take its colour
  // from between and below the edits.
  RECT band{};
  if (viewer.GetFilterBandRect(band) && viewer.FFilterBrush) FillRect(dc, &band, viewer.FFilterBrush);
  FontScope font(dc, viewer.FFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, viewer.FTextColor);

  const int count = static_cast<int>(SendMessageW(tabWnd, TCM_GETITEMCOUNT, 0, 0));
  const int selected = static_cast<int>(SendMessageW(tabWnd, TCM_GETCURSEL, 0, 0));
  const int inset = viewer.ScaleByDpi(6);
  for (int i = 0; i < count; ++i) {
    RECT rect{};
    if (!SendMessageW(tabWnd, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect))) continue;
    FillSolid(dc, rect, i == selected ? viewer.FBackColor : viewer.FSplitterColor);

    std::array<wchar_t, 256> caption{};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    item.cchTextMax = static_cast<int>(caption.size());
    SendMessageW(tabWnd, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));

    RECT textRect = rect;
    textRect.left += inset;
    textRect.right -= inset;
    DrawTextW(dc, item.pszText, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
  }
}

void PaintStatusBar(TXmlViewer& viewer, HWND statusWnd) {
  PaintScope paint(statusWnd);
  const HDC dc = paint.dc();
  if (dc == nullptr) return;

  RECT client{};
  GetClientRect(statusWnd, &client);
  FillSolid(dc, client, viewer.FBackColor);
  FontScope font(dc, viewer.FFont);
  SetTextColor(dc, viewer.FTextColor);
  SetBkMode(dc, TRANSPARENT);

  for (int part = 0; part < 6; ++part) {
    RECT rect{};
    if (!SendMessageW(statusWnd, SB_GETRECT, part, reinterpret_cast<LPARAM>(&rect))) continue;
    // SB_GETTEXTW takes no capacity: a text that could not fit the buffer is not drawn at all.
    const int length = LOWORD(SendMessageW(statusWnd, SB_GETTEXTLENGTHW, part, 0));
    std::array<wchar_t, 1024> text{};
    if (length >= static_cast<int>(text.size())) continue;
    SendMessageW(statusWnd, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
    rect.left += viewer.ScaleByDpi(4);
    DrawTextW(dc, text.data(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  }
}

}  // namespace quorin
