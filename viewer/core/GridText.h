// Small text routines shared by the grid's filters, sorting and search: ASCII-only case folding
// and the ordinal order of UTF-16 texts.
#pragma once

#include <string>
#include <string_view>

namespace quorin {

// 'A'..'Z' onto 'a'..'z'; every other code unit (letters outside ASCII included) stays as it is.
constexpr char16_t AsciiLower(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

std::u16string AsciiLowerCopy(std::u16string_view text);

// Code unit by code unit as unsigned numbers, a proper prefix first: -1, 0 or 1.
int OrdinalCompare(std::u16string_view a, std::u16string_view b);

// Whether `needle` occurs in `text`, comparing `text` folded with AsciiLower when `foldText` is set
// (the needle is expected folded already). No copy of `text` is made.
bool ContainsFolded(std::u16string_view text, std::u16string_view needle, bool foldText);

// First position >= `from` (0-based) where `needle` starts in `text` folded as above; npos if none.
std::size_t FindFolded(std::u16string_view text, std::u16string_view needle, std::size_t from,
                       bool foldText);

}  // namespace quorin
