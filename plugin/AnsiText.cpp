/*
 * Converts between the system ANSI code page and UTF-16 with the Windows API. Each direction first
 * measures the output length, then converts into a buffer of that size.
 */
#include "plugin/AnsiText.h"

#include <windows.h>

#include "viewer/win/WideString.h"

namespace quorin {

std::u16string AnsiToUtf16(std::string_view ansi) {
  // A zero length counts as an error to these calls, so empty input returns at once.
  if (ansi.empty()) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::u16string result(static_cast<size_t>(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), AsWide(result.data()), length);
  return result;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  // On Windows, wchar_t and char16_t are both 16-bit UTF-16 units, so the buffer is passed as it
  // is.
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_ACP, 0, wide, size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, size, result.data(), length, nullptr, nullptr);
  return result;
}

}  // namespace quorin
