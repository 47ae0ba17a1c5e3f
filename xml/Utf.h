// UTF-8 <-> UTF-16 conversion. Malformed input is replaced by U+FFFD, never rejected.
#pragma once

#include <string>
#include <string_view>

namespace xml {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace xml
