// A plain stand-in for the locale comparison in native builds: ASCII letters compare without case,
// runs of ASCII digits by their numeric value, everything else by code unit. No width folding.
#include "viewer/platform/LocaleCompare.h"

#include <cstddef>

namespace quorin {
namespace {

char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Compares the digit runs starting at a[i] and b[j] by value; advances both past their runs.
int CompareDigitRuns(std::u16string_view a, std::size_t& i, std::u16string_view b, std::size_t& j) {
  while (i < a.size() && a[i] == u'0' && i + 1 < a.size() && IsDigit(a[i + 1])) ++i;
  while (j < b.size() && b[j] == u'0' && j + 1 < b.size() && IsDigit(b[j + 1])) ++j;
  std::size_t ea = i, eb = j;
  while (ea < a.size() && IsDigit(a[ea])) ++ea;
  while (eb < b.size() && IsDigit(b[eb])) ++eb;
  int result = 0;
  if (ea - i != eb - j) {
    result = ea - i < eb - j ? -1 : 1;
  } else {
    for (std::size_t k = 0; k < ea - i && result == 0; ++k) {
      if (a[i + k] != b[j + k]) result = a[i + k] < b[j + k] ? -1 : 1;
    }
  }
  i = ea;
  j = eb;
  return result;
}

}  // namespace

int LocaleCompareStrings(std::u16string_view a, std::u16string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const int r = CompareDigitRuns(a, i, b, j);
      if (r != 0) return r + 2;
      continue;
    }
    const char16_t ca = Fold(a[i]), cb = Fold(b[j]);
    if (ca != cb) return ca < cb ? 1 : 3;
    ++i;
    ++j;
  }
  if (i < a.size()) return 3;
  if (j < b.size()) return 1;
  return 2;
}

}  // namespace quorin
