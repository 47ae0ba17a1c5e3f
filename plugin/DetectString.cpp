/*
 * Reads the detect-string setting, converts it from UTF-16 to UTF-8 and copies it into the host's
 * buffer, cut to fit and always NUL-terminated.
 */
#include "plugin/DetectString.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "plugin/Settings.h"

namespace quorin {
namespace {

std::string ToUtf8(const std::u16string& text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  // The first call, with no buffer, returns the byte count; the second fills a string of exactly
  // that size.
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, size, result.data(), length, nullptr, nullptr);
  return result;
}

}  // namespace

void CopyDetectString(char* buffer, int maxLength) {
  // Without room even for the NUL, the buffer is left untouched.
  if (buffer == nullptr || maxLength < 1) return;
  const std::string text = ToUtf8(ReadSetting(settings::kDetectString));
  // Copies the text and its NUL, or maxLength - 1 bytes and then a NUL.
  const size_t count = std::min(text.size(), static_cast<size_t>(maxLength - 1));
  text.copy(buffer, count);
  // With maxLength 4 and a 9-byte text, count is 3: three bytes and then a NUL at index 3.
  buffer[count] = '\0';
}

}  // namespace quorin
