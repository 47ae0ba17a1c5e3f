// Text in the ANSI code page at the host interface (file names, search texts, the default INI path).
#pragma once

#include <string>
#include <string_view>

namespace quorin {

std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view text);
// A NUL-terminated 8-bit text, null counting as empty.
inline std::string_view AnsiView(const char* s) { return s ? std::string_view(s) : std::string_view(); }

}  // namespace quorin
