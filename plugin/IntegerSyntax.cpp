/*
 * Reads integers from INI values. IniIntegerText cuts a value at its first ';' and trims control
 * characters and spaces. ParseIniInteger takes an optional sign, an optional base prefix and
 * digits, and rejects any overflow. Decimal stays within the int32 range, while the other bases
 * accept any 32-bit pattern, which is then read as signed.
 */
#include "plugin/IntegerSyntax.h"

namespace quorin {
namespace {

// Texts of 256 or more characters are refused before parsing.
constexpr std::size_t kMaxValueLength = 256;

int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  // 99 is at least any base, so a non-digit is refused by the base test.
  return 99;
}

// Strips a base prefix and returns the base.
unsigned TakeBasePrefix(std::u16string_view& s) {
  // "0x" is tested before the one-character prefixes, so its 0 isn't read as a digit.
  if (s.starts_with(u"0x") || s.starts_with(u"0X")) {
    s.remove_prefix(2);
    return 16;
  }
  if (s.empty()) return 10;
  switch (s.front()) {
    case u'$':
    case u'x':
    case u'X':
      s.remove_prefix(1);
      return 16;
    case u'%':
      s.remove_prefix(1);
      return 2;
    case u'&':
      s.remove_prefix(1);
      return 8;
    default:
      return 10;
  }
}

}  // namespace

std::u16string_view IniIntegerText(std::u16string_view value) {
  // " 12 ; note" becomes "12"; with no ';', find returns npos and the whole value is kept.
  value = value.substr(0, value.find(u';'));
  while (!value.empty() && value.front() <= u' ') value.remove_prefix(1);
  while (!value.empty() && value.back() <= u' ') value.remove_suffix(1);
  return value;
}

std::optional<std::int32_t> ParseIniInteger(std::u16string_view s) {
  if (s.size() >= kMaxValueLength) return std::nullopt;
  bool negative = false;
  if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) {
    negative = s.front() == u'-';
    s.remove_prefix(1);
  }
  const unsigned base = TakeBasePrefix(s);
  // A sign or prefix with no digits after it, such as "-" or "$", is not a number.
  if (s.empty()) return std::nullopt;

  // Leading zeros are digits too ("0" is a value), they just never overflow.
  const std::uint64_t limit = base == 10 ? (negative ? 2147483648ull : 2147483647ull) : 0xFFFFFFFFull;
  std::uint64_t magnitude = 0;
  for (char16_t c : s) {
    const int digit = DigitValue(c);
    if (digit >= static_cast<int>(base)) return std::nullopt;
    magnitude = magnitude * base + static_cast<unsigned>(digit);
    // Checking after each digit keeps magnitude below 2^37, so the 64-bit sum can never wrap.
    if (magnitude > limit) return std::nullopt;
  }
  std::uint32_t pattern = static_cast<std::uint32_t>(magnitude);
  // The negation is done in unsigned arithmetic: "-2147483648" gives 0x80000000, the int32
  // minimum, and "-$1" gives -1, like "$FFFFFFFF".
  if (negative) pattern = 0u - pattern;
  return static_cast<std::int32_t>(pattern);
}

}  // namespace quorin
