// Character classes and reference decoding shared by the source text routines. All tests are on
// UTF-16 code units as they stand.
#pragma once

#include <string>
#include <string_view>

namespace quorin {

// Tab, line feed, carriage return or space.
constexpr bool IsBlank(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }
constexpr bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }
constexpr bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }
constexpr bool IsIndent(char16_t c) { return c == u'\t' || c == u' '; }

// A run is blank when it holds no code unit above U+0020.
inline bool IsBlankText(std::u16string_view text) {
  for (char16_t c : text)
    if (c > u' ') return false;
  return true;
}

// The character a reference stands for, given what lies between "&" and ";": a decimal or
// hexadecimal character reference or one of the five predefined entities. False for anything else.
bool DecodeReference(std::u16string_view body, char32_t& value);

void AppendCodePoint(std::u16string& out, char32_t value);

// Whether `source`, units of the source text, is what the reader made `dom` of: the same units, but
// that an unpaired surrogate of the source (a UTF-16 file's text keeps them as they stand) stands
// for the U+FFFD the reader was given in its place.
bool SameAsRead(std::u16string_view dom, std::u16string_view source);

// The end of a tag or "<!" declaration scanned from `from` (just after its opening): the offset
// after the first ">" outside quoted runs and square brackets, or `limit`. Inside brackets (an
// internal subset) comments and processing instructions are passed over whole, so a quote
// character in them opens no run.
std::size_t MarkupDeclarationEnd(std::u16string_view text, std::size_t from, std::size_t limit);

}  // namespace quorin
