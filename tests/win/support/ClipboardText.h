// The Unicode text on the real clipboard, or a marker saying why there is none.
#pragma once

#include <windows.h>

#include <string>

namespace quorin::test {

inline std::u16string ClipboardText() {
  std::u16string text = u"<no text>";
  if (!OpenClipboard(nullptr)) return u"<not opened>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const char16_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace quorin::test
