// Putting Unicode text on the clipboard.
#pragma once

#include <string_view>

#include <windows.h>

namespace quorin {

// Replaces the clipboard's contents with `text` as CF_UNICODETEXT. `owner` becomes the clipboard's
// owner (a window of the caller's; with none the system may refuse the data). Nothing is reported:
// when memory or the clipboard is not available, the clipboard keeps what it held.
void CopyTextToClipboard(std::u16string_view text, HWND owner);

}  // namespace quorin
