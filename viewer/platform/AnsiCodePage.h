// Conversions between UTF-16 and the system's ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace quorin {

// Bytes in the ANSI code page as UTF-16. Every byte sequence gives some text.
std::u16string AnsiCodePageToUtf16(std::string_view bytes);

// Whether every character of the ANSI code page is one byte, so that its bytes may be converted in
// pieces cut anywhere.
bool AnsiCodePageIsSingleByte();

// `text` in the ANSI code page. False, with no bytes, when some character has no exact counterpart
// there: such a text must not be written with a substitute in its place.
bool Utf16ToAnsiCodePage(std::u16string_view text, std::string& bytes);

}  // namespace quorin
