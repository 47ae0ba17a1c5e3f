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

}  // namespace

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  if (brush == nullptr) return;
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void PaintTabs(TXmlViewer& viewer, HWND tabWnd) {
  PaintScope paint(tabWnd);
  const HDC dc = paint.dc();
  if (dc == nullptr) return;

  RECT client{};
  GetClientRect(tabWnd, &client);
  FillSolid(dc, client, viewer.FBackColor);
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
