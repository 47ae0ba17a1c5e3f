/*
 * Converts between UTF-16 and the ANSI code page through the Windows code-page API, using two
 * calls each way: the first, with no buffer, measures the result, and the second converts into a
 * buffer of that size.
 */
#include "viewer/platform/AnsiCodePage.h"

#include <climits>
#include <stdexcept>

#include <windows.h>

namespace quorin {
namespace {

// The API takes int counts, so a longer input throws std::length_error instead of being cut.
int CheckedLength(std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) throw std::length_error("text too long for the code page");
  return static_cast<int>(size);
}

}  // namespace

bool AnsiCodePageIsSingleByte() {
  CPINFO info;
  // A failed GetCPInfo counts as not single-byte.
  return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
}

std::u16string AnsiCodePageToUtf16(std::string_view bytes) {
  const int byteCount = CheckedLength(bytes.size());
  std::u16string text;
  if (byteCount == 0) return text;
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), byteCount, nullptr, 0);
  if (length <= 0) return text;
  text.resize(static_cast<std::size_t>(length));
  const int written = MultiByteToWideChar(CP_ACP, 0, bytes.data(), byteCount,
                                          reinterpret_cast<wchar_t*>(text.data()), length);
  // A failed second call leaves an empty text rather than unfilled units.
  text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return text;
}

bool Utf16ToAnsiCodePage(std::u16string_view text, std::string& bytes) {
  bytes.clear();
  const int unitCount = CheckedLength(text.size());
  if (unitCount == 0) return true;
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  BOOL usedDefault = FALSE;
  // WC_NO_BEST_FIT_CHARS together with usedDefault reports any character that would be replaced,
  // so a lossy conversion is refused.
  const int length =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, unitCount, nullptr, 0, nullptr, &usedDefault);
  // A text that measures as nothing could not be converted; an empty file is no faithful copy of it.
  if (usedDefault || length <= 0) return false;
  std::string out(static_cast<std::size_t>(length), '\0');
  usedDefault = FALSE;
  const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, unitCount, out.data(), length,
                                          nullptr, &usedDefault);
  // Checked again on the real conversion, which must fill exactly the measured length.
  if (usedDefault || written != length) return false;
  bytes = std::move(out);
  return true;
}

}  // namespace quorin
