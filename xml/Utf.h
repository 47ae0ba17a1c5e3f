// UTF-8 <-> UTF-16 conversion. Malformed input is replaced by U+FFFD, never rejected.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xml {

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Where a piece of `text` meant to end at `end` (at most its size) ends so that it cuts no
// surrogate pair: one unit later when a pair would straddle `end`. A lone surrogate is no pair.
constexpr std::size_t PieceEndKeepingPairs(std::u16string_view text, std::size_t end) {
  return end < text.size() && end > 0 && IsHighSurrogate(text[end - 1]) && IsLowSurrogate(text[end]) ? end + 1
                                                                                                     : end;
}

std::u16string Utf8ToUtf16(std::string_view utf8);
// The same conversion appended to `out`, for text decoded piece by piece into one string.
void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The same conversion appended to `out`.
void AppendUtf16AsUtf8(std::u16string_view utf16, std::string& out);
// Appends one code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace xml
