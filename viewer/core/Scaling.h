// Pixel arithmetic of the viewer's appearance: DPI and font-size scaling, the zoom range and the
// geometry of the header's sort arrow. Every size is a constant at 96 DPI passed through these.
#pragma once

#include <array>
#include <optional>

namespace quorin {

// Value * numerator / denominator with a 64-bit product, rounded to the nearest integer with halves
// away from zero, as the Win32 MulDiv; -1 when the denominator is 0 or the result does not fit.
int MulDivRound(int value, int numerator, int denominator);

// MulDiv(value, dpi, 96), a dpi of 0 or less counting as 96.
int ScaleValueToDpi(int value, int dpi);

// Font sizes are negative pixel heights at 96 DPI; sizes smaller than 14 pixels count as 14 so that
// shrinking the font never narrows the panes below their 14-pixel layout.
int FontScaleBase(int fontSize);
int ScaleByFontValue(int value, int fontSize, int dpi);
int UnscaleByFontValue(int value, int fontSize, int dpi);

inline constexpr int kMinFontSize = -48;  // the largest zoomed font
inline constexpr int kMaxFontSize = -10;  // the smallest zoomed font

// A zoom step to newSize is taken only inside -48..-10 and when it changes the size.
bool IsFontSizeAccepted(int newSize, int currentSize);
// The splitter keeps its place relative to the font (zoom) and to the DPI.
int RescaleSplitterForFont(int splitterX, int newSize, int oldSize);
int RescaleSplitterForDpi(int splitterX, int newDpi, int oldDpi);

struct TArrowPoint {
  int x;
  int y;
};

// The sort triangle of a header item with the given rectangle: pointing down when descending, up
// otherwise, centred 11 scaled pixels left of the right edge; none when the item is narrower than
// 18 scaled pixels or has no height.
std::optional<std::array<TArrowPoint, 3>> SortArrowTriangle(int left, int top, int right, int bottom,
                                                            bool descending, int dpi);

}  // namespace quorin
