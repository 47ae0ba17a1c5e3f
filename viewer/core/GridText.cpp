/*
 * ASCII case folding, ordinal comparison and folded substring search over UTF-16 text; only the
 * text side is folded, and the needle is used as given.
 */
#include "viewer/core/GridText.h"

#include <algorithm>

namespace quorin {

std::u16string AsciiLowerCopy(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& c : result) c = AsciiLower(c);
  return result;
}

int OrdinalCompare(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // char16_t is unsigned, so this is the unsigned 16-bit order.
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::size_t FindFolded(std::u16string_view text, std::u16string_view needle, std::size_t from,
                       bool foldText) {
  if (!foldText) return text.find(needle, from);
  // Covers a needle longer than the text and a start past the last place the needle could fit. An
  // empty needle is found at `from` while `from` is within the text, including its end.
  if (needle.size() > text.size() || from > text.size() - needle.size()) {
    return needle.empty() && from <= text.size() ? from : std::u16string_view::npos;
  }
  if (needle.empty()) return from;
  const char16_t first = needle[0];
  const std::size_t last = text.size() - needle.size();
  for (std::size_t i = from; i <= last; ++i) {
    // Only the text is folded, so a needle with capitals never matches on this path.
    if (AsciiLower(text[i]) != first) continue;
    std::size_t k = 1;
    while (k < needle.size() && AsciiLower(text[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return i;
  }
  return std::u16string_view::npos;
}

bool ContainsFolded(std::u16string_view text, std::u16string_view needle, bool foldText) {
  return FindFolded(text, needle, 0, foldText) != std::u16string_view::npos;
}

}  // namespace quorin
