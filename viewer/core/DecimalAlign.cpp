/*
 * Sorts a cell text into not a number, integer or decimal in one scan over its trimmed form,
 * handing back views into `text`; SplitDecimalNumber runs the same test and copies the views into
 * owned strings.
 */
#include "viewer/core/DecimalAlign.h"

namespace quorin {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSign(char16_t c) { return c == u'+' || c == u'-'; }

}  // namespace

int SplitDecimalNumberInPlace(std::u16string_view text, std::u16string_view& intPart,
                              std::u16string_view& fracPart, char16_t& sep) {
  intPart = {};
  fracPart = {};
  sep = 0;
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] <= 0x20) ++begin;
  while (end > begin && text[end - 1] <= 0x20) --end;
  // All indices below are relative to this trimmed view.
  const std::u16string_view t = text.substr(begin, end - begin);
  if (t.empty()) return 0;

  // A code unit outside ASCII is never one of the classified characters, whatever the code page.
  std::size_t sepIndex = std::u16string_view::npos;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char16_t c = t[i];
    if (c == u',' || c == u'.') {
      // A second separator rejects the text, so "1.234,5" gives 0.
      if (sepIndex != std::u16string_view::npos) return 0;
      sepIndex = i;
    } else if (!IsDigit(c) && !(i == 0 && IsSign(c))) {
      return 0;
    }
  }
  const bool signed_ = IsSign(t[0]);
  // A bare "+" or "-" would otherwise pass as an integer.
  if (signed_ && t.size() == 1) return 0;
  if (sepIndex == std::u16string_view::npos) {
    intPart = t;
    return 1;
  }
  // Rejects ".5", "5." and "-.5"; "-3,25" gives intPart "-3", fracPart "25" and sep ','.
  if (sepIndex == 0 || sepIndex == t.size() - 1 || (sepIndex == 1 && signed_)) return 0;
  intPart = t.substr(0, sepIndex);
  fracPart = t.substr(sepIndex + 1);
  sep = t[sepIndex];
  return 2;
}

int SplitDecimalNumber(std::u16string_view text, std::u16string& intPart, std::u16string& fracPart,
                       char16_t& sep) {
  std::u16string_view intView, fracView;
  const int kind = SplitDecimalNumberInPlace(text, intView, fracView, sep);
  // On a result of 0 the views are empty, so both strings are cleared as well.
  intPart.assign(intView);
  fracPart.assign(fracView);
  return kind;
}

}  // namespace quorin
