// Pixel scaling for the window's DPI and the font size, and the sizes measured from the font.
#include <algorithm>
#include <cstdlib>

#include "viewer/core/Scaling.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {

namespace {

// A window's device context with the viewer font selected (when there is one); both are given
// back on every path.
class MeasuringDC {
 public:
  // The font is selected only when both the DC and the font exist, and the font it replaced is
  // kept for the destructor.
  MeasuringDC(HWND wnd, HFONT font) : wnd_(wnd), dc_(wnd != nullptr ? GetDC(wnd) : nullptr) {
    if (dc_ != nullptr && font != nullptr) previousFont_ = SelectObject(dc_, font);
  }
  ~MeasuringDC() {
    if (dc_ == nullptr) return;
    if (previousFont_ != nullptr) SelectObject(dc_, previousFont_);
    ReleaseDC(wnd_, dc_);
  }
  // Copying is deleted so that the DC is released only once.
  MeasuringDC(const MeasuringDC&) = delete;
  MeasuringDC& operator=(const MeasuringDC&) = delete;

  HDC get() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
  HGDIOBJ previousFont_ = nullptr;
};

}  // namespace

// For example, 10 at 144 DPI gives 10 × 144 / 96 = 15.
int TXmlViewer::ScaleByDpi(int n) const { return MulDivRound(n, FDpi, 96); }

int TXmlViewer::UnscaleByDpi(int n) const { return MulDivRound(n, 96, FDpi); }

// The size is first taken relative to a base of 14 through FontScaleBase and then scaled for DPI;
// UnscaleByFont undoes the two steps in reverse order.
int TXmlViewer::ScaleByFont(int n) const {
  return ScaleByDpi(MulDivRound(n, FontScaleBase(FFontSize), 14));
}

int TXmlViewer::UnscaleByFont(int n) const {
  return MulDivRound(UnscaleByDpi(n), 14, FontScaleBase(FFontSize));
}

// The font size in pixels at this DPI: 12 at 120 DPI gives 15.
int TXmlViewer::GetFontPixelHeight() const { return MulDivRound(FFontSize, FDpi, 96); }

int TXmlViewer::GetFontTextHeight(HWND wnd) const {
  MeasuringDC dc(wnd, FFont.get());
  if (dc.get() != nullptr) {
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc.get(), &metrics) && metrics.tmHeight > 0) return metrics.tmHeight;
  }
  // Without a DC or usable metrics, this is the font's pixel height as a magnitude, but no less
  // than 14 px scaled.
  return std::max(std::abs(GetFontPixelHeight()), ScaleByDpi(14));
}

int TXmlViewer::GetTextWidthIn(HWND wnd, const std::u16string& text) const {
  MeasuringDC dc(wnd, FFont.get());
  // Returns 0 when there is no DC or the measurement fails.
  if (dc.get() == nullptr) return 0;
  SIZE size{};
  if (!GetTextExtentPoint32W(dc.get(), AsWide(text), static_cast<int>(text.size()), &size)) return 0;
  return size.cx;
}

int TXmlViewer::GetStatusPartWidth(const std::u16string& text, int minWidth) const {
  // Adds 18 scaled px of padding to the text width and is never narrower than the scaled minimum.
  return std::max(GetTextWidthIn(FStatusWnd, text) + ScaleByDpi(18), ScaleByDpi(minWidth));
}

int TXmlViewer::GetFilterRowHeight() const {
  return std::max(GetFontTextHeight(FTabWnd) + ScaleByDpi(8), ScaleByDpi(23));
}

int TXmlViewer::GetFilterRowGap() const { return std::max(ScaleByDpi(3), 1); }

int TXmlViewer::GetStatusBarHeight() const {
  return std::max(GetFontTextHeight(FStatusWnd) + ScaleByDpi(6), ScaleByDpi(22));
}

int TXmlViewer::GetSplitterWidth() const { return std::max(ScaleByDpi(5), 1); }

}  // namespace quorin
