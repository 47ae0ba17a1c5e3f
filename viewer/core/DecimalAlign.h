// Numbers lined up on their decimal separator in the grid: which texts count as numbers there
// (narrower than the filters' number reading) and where the integer parts end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorin {

// 0 not a number, 1 an integer, 2 a number with a fraction. The text is trimmed of U+0000..U+0020;
// it may begin with one sign, holds digits and at most one separator (',' or '.', returned as
// written), which stands neither first, last nor right after the sign. No exponent, inf or NaN.
// IntPart keeps the sign; both parts are empty unless the result is 2 (IntPart also for 1).
int SplitDecimalNumber(std::u16string_view text, std::u16string& intPart, std::u16string& fracPart,
                       char16_t& sep);

// The same test with the parts given as views into `text`, for a caller that examines many texts
// and keeps none of the parts.
int SplitDecimalNumberInPlace(std::u16string_view text, std::u16string_view& intPart,
                              std::u16string_view& fracPart, char16_t& sep);

// The x at which integer parts end: after the widest integer part when the column has fractions,
// else at the right margin.
constexpr std::int32_t DecimalAnchorRight(std::int32_t left, std::int32_t right, std::int32_t margin,
                                          bool hasFraction, std::int32_t intWidth) {
  return hasFraction ? left + margin + intWidth : right - margin;
}

}  // namespace quorin
