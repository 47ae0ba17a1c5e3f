#include "viewer/core/FilterNumber.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>

namespace quorin {
namespace {

constexpr std::size_t kMaxNumberLength = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualsWordIgnoringCase(const char* text, std::size_t length, const char* word) {
  for (std::size_t i = 0; i < length; ++i) {
    if (word[i] == 0 || LowerAscii(text[i]) != word[i]) return false;
  }
  return word[length] == 0;
}

// Decides between overflow and underflow for a value from_chars could not represent: the decimal
// magnitude is the exponent plus the place of the first non-zero mantissa digit.
bool MagnitudeAboveOne(const char* mantissa, std::size_t mantissaLength, long long exponent) {
  long long place = 0;      // digits before the point, counted from the first non-zero one
  bool seenNonZero = false;
  bool afterPoint = false;
  long long zerosAfterPoint = 0;
  for (std::size_t i = 0; i < mantissaLength; ++i) {
    const char c = mantissa[i];
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    if (!seenNonZero && c == '0') {
      if (afterPoint) ++zerosAfterPoint;
      continue;
    }
    if (!seenNonZero) {
      seenNonZero = true;
      if (afterPoint) place = -zerosAfterPoint;
    }
    if (!afterPoint) ++place;
  }
  return place + exponent > 0;
}

// The common short forms without the general parser: at most 15 mantissa digits (so the digits
// are exact in a double) and a decimal exponent within 22 (so is its power of ten). One IEEE
// multiplication or division then rounds correctly, which is exactly what the parser gives
// (Clinger's fast path). Where the compiler keeps wider intermediates, only exact integers qualify.
bool ReadShortDecimal(const char* mantissa, std::size_t length, long long exponent, double& value) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int kMaxDigits = 15;
  constexpr long long kMaxPower = 22;
  std::uint64_t digits = 0;
  int digitCount = 0;
  long long fractionDigits = 0;
  bool afterPoint = false;
  for (std::size_t i = 0; i < length; ++i) {
    if (mantissa[i] == '.') {
      afterPoint = true;
      continue;
    }
    if (++digitCount > kMaxDigits) return false;
    digits = digits * 10 + static_cast<std::uint64_t>(mantissa[i] - '0');
    if (afterPoint) ++fractionDigits;
  }
  const long long power = exponent - fractionDigits;
  const auto exact = static_cast<double>(digits);
  if (power == 0) {
    value = exact;
    return true;
  }
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
  if (power > 0 && power <= kMaxPower) {
    value = exact * kPowersOfTen[power];
    return true;
  }
  if (power < 0 && -power <= kMaxPower) {
    value = exact / kPowersOfTen[-power];
    return true;
  }
#else
  (void)kPowersOfTen;
  (void)kMaxPower;
#endif
  return false;
}

}  // namespace

bool ReadCellNumber(std::u16string_view text, double& value) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] <= 0x20) ++begin;
  while (end > begin && text[end - 1] <= 0x20) --end;
  const std::size_t length = end - begin;
  if (length == 0 || length > kMaxNumberLength) return false;

  char buffer[kMaxNumberLength];
  for (std::size_t i = 0; i < length; ++i) {
    const char16_t c = text[begin + i];
    if (c >= 0x80) return false;
    buffer[i] = static_cast<char>(c);
  }

  std::size_t pos = 0;
  bool negative = false;
  if (buffer[0] == '+' || buffer[0] == '-') {
    negative = buffer[0] == '-';
    pos = 1;
  }
  const char* body = buffer + pos;
  const std::size_t bodyLength = length - pos;
  if (EqualsWordIgnoringCase(body, bodyLength, "inf")) {
    value = negative ? -std::numeric_limits<double>::infinity()
                     : std::numeric_limits<double>::infinity();
    return true;
  }
  if (EqualsWordIgnoringCase(body, bodyLength, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }

  std::size_t i = pos;
  std::size_t digits = 0;
  while (i < length && IsDigit(buffer[i])) ++i, ++digits;
  if (i < length && buffer[i] == '.') {
    ++i;
    while (i < length && IsDigit(buffer[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  const std::size_t mantissaEnd = i;
  long long exponent = 0;
  if (i < length && (buffer[i] == 'e' || buffer[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < length && (buffer[i] == '+' || buffer[i] == '-')) {
      negativeExponent = buffer[i] == '-';
      ++i;
    }
    std::size_t exponentDigits = 0;
    while (i < length && IsDigit(buffer[i])) {
      if (exponent < 100000) exponent = exponent * 10 + (buffer[i] - '0');
      ++i;
      ++exponentDigits;
    }
    if (exponentDigits == 0) return false;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != length) return false;

  if (ReadShortDecimal(buffer + pos, mantissaEnd - pos, exponent, value)) {
    if (negative) value = -value;
    return true;
  }

  // from_chars takes no '+', and reads the rest exactly as validated above.
  const char* first = buffer[0] == '+' ? buffer + 1 : buffer;
  double result = 0;
  const auto [ptr, ec] = std::from_chars(first, buffer + length, result);
  if (ec == std::errc::result_out_of_range) {
    result = MagnitudeAboveOne(buffer + pos, mantissaEnd - pos, exponent)
                 ? std::numeric_limits<double>::infinity()
                 : 0.0;
    if (negative) result = -result;
  } else if (ec != std::errc() || ptr != buffer + length) {
    return false;
  }
  value = result;
  return true;
}

}  // namespace quorin
