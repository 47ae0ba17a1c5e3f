/*
 * Converts sizes given at 96 DPI and for a 14-pixel font into device pixels and back, all through
 * one rounding multiply-divide. Font scaling is applied before DPI scaling, and unscaling undoes
 * them in reverse order. The splitter and sort-arrow routines build on the same scaling.
 */
#include "viewer/core/Scaling.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace quorin {

int MulDivRound(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  std::int64_t divisor = denominator;
  // A negative denominator is moved onto the product, so the rounding below always divides by a
  // positive number.
  if (divisor < 0) {
    divisor = -divisor;
    product = -product;
  }
  // Round half away from zero: add half the divisor to the magnitude before truncating.
  std::int64_t magnitude = (product < 0 ? -product : product);
  // E.g. 5 * 3 / 2: magnitude 15, (15 + 1) / 2 = 8; for -15 the quotient becomes -8, not -7.
  std::int64_t quotient = (magnitude + divisor / 2) / divisor;
  if (product < 0) quotient = -quotient;
  // The 64-bit product cannot overflow, but the quotient can still leave int's range, e.g. INT_MAX
  // * 2 / 1.
  if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) {
    return -1;
  }
  return static_cast<int>(quotient);
}

// E.g. 10 at 144 DPI: 10 * 144 / 96 = 15.
int ScaleValueToDpi(int value, int dpi) { return MulDivRound(value, dpi > 0 ? dpi : 96, 96); }

int FontScaleBase(int fontSize) { return std::max(std::abs(fontSize), 14); }

int ScaleByFontValue(int value, int fontSize, int dpi) {
  // Font first, then DPI, each rounded: 100 at font -21 and 120 DPI gives 100 * 21 / 14 = 150,
  // then 150 * 120 / 96 = 187.5, rounded to 188.
  return MulDivRound(MulDivRound(value, FontScaleBase(fontSize), 14), dpi, 96);
}

int UnscaleByFontValue(int value, int fontSize, int dpi) {
  // Undoes ScaleByFontValue step by step in reverse order; because each step rounds, a round trip
  // may be off by a pixel.
  return MulDivRound(MulDivRound(value, 96, dpi), 14, FontScaleBase(fontSize));
}

bool IsFontSizeAccepted(int newSize, int currentSize) {
  return newSize >= kMinFontSize && newSize <= kMaxFontSize && newSize != currentSize;
}

int RescaleSplitterForFont(int splitterX, int newSize, int oldSize) {
  // Both sizes pass through FontScaleBase, so zooming between fonts of 14 pixels or less leaves
  // the splitter where it is.
  return MulDivRound(splitterX, FontScaleBase(newSize), FontScaleBase(oldSize));
}

int RescaleSplitterForDpi(int splitterX, int newDpi, int oldDpi) {
  return MulDivRound(splitterX, newDpi, oldDpi > 0 ? oldDpi : 96);
}

std::optional<std::array<TArrowPoint, 3>> SortArrowTriangle(int left, int top, int right, int bottom,
                                                            bool descending, int dpi) {
  const int minWidth = ScaleValueToDpi(18, dpi);
  const int offset = ScaleValueToDpi(11, dpi);
  const int halfWidth = std::max(ScaleValueToDpi(4, dpi), 1);
  const int halfHeight = std::max(ScaleValueToDpi(3, dpi), 1);
  if (right - left < minWidth || bottom <= top) return std::nullopt;
  const int x = right - offset;
  // Because y grows downwards, the descending triangle has its flat edge above the centre and its
  // apex below it.
  const int y = (top + bottom) / 2;
  if (descending) {
    return std::array<TArrowPoint, 3>{
        {{x - halfWidth, y - halfHeight}, {x + halfWidth, y - halfHeight}, {x, y + halfHeight}}};
  }
  return std::array<TArrowPoint, 3>{
      {{x - halfWidth, y + halfHeight}, {x + halfWidth, y + halfHeight}, {x, y - halfHeight}}};
}

}  // namespace quorin
