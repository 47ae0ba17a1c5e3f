// UTF-8 <-> UTF-16 conversion. Malformed input is replaced by U+FFFD, never rejected.
#pragma once

#include <string>
#include <string_view>

namespace xml {

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::u16string Utf8ToUtf16(std::string_view utf8);
// The same conversion appended to `out`, for text decoded piece by piece into one string.
void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The same conversion appended to `out`.
void AppendUtf16AsUtf8(std::u16string_view utf16, std::string& out);
// Appends one code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace xml
