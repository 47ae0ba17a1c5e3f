// UTF-16 texts with surrogates placed on each unit around the ends of the blocks the UTF-8 encoder
// works in, and a plain unit-at-a-time conversion to compare it with.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/xml/ReferenceUtf.h"

namespace quorin::utf16blocks {

// Units the UTF-8 encoder converts at a time; the cases cover the first two block ends.
inline constexpr std::size_t kBlock = 4096;

using referenceutf::IsHighSurrogate;
using referenceutf::IsLowSurrogate;

// One code point after another: a high surrogate followed by a low one is a pair, any other
// surrogate U+FFFD.
inline std::u32string CodePoints(const std::u16string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      out.push_back(0x10000 + ((unit - 0xD800u) << 10) + (text[i + 1] - 0xDC00u));
      ++i;
    } else {
      out.push_back(IsHighSurrogate(unit) || IsLowSurrogate(unit) ? U'\uFFFD' : unit);
    }
  }
  return out;
}

inline std::string ReferenceUtf8(const std::u16string& text) {
  std::string out;
  for (const char32_t c : CodePoints(text)) referenceutf::AppendUtf8(out, c);
  return out;
}

// What the DOM holds for the text: the same code points as UTF-16.
inline std::u16string ReferenceUtf16(const std::u16string& text) {
  std::u16string out;
  for (const char32_t c : CodePoints(text)) {
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

struct Case {
  std::string name;
  std::u16string text;
};

// Every pattern, after fill of one kind, put with its last unit on each unit from four before to
// three after each of `blockEnds`. `lead` comes first in every text (it counts in the units), `tail`
// after the pattern.
inline std::vector<Case> BlockEndCases(const std::u16string& lead, const std::u16string& tail,
                                       std::initializer_list<std::size_t> blockEnds = {kBlock, 2 * kBlock}) {
  const struct {
    const char* name;
    std::u16string units;
  } patterns[] = {
      {"H H L", u"\xD800\xD800\xDC00"},
      {"H L", u"\xD800\xDC00"},
      {"H H", u"\xD800\xD800"},
      {"L", u"\xDC00"},
      {"L H L", u"\xDC00\xD83D\xDE00"},
      {"H L L", u"\xD800\xDC00\xDC00"},
  };
  const struct {
    const char* name;
    char16_t unit;
  } fills[] = {{"ASCII", u'x'}, {"CJK", u'\u4E2D'}, {"pairs", 0}};
  std::vector<Case> cases;
  for (const auto& pattern : patterns) {
    for (const auto& fill : fills) {
      for (const std::size_t blockEnd : blockEnds) {
        for (std::size_t last = blockEnd - 4; last <= blockEnd + 3; ++last) {
          const std::size_t before = last + 1 - pattern.units.size() - lead.size();
          std::u16string text = lead;
          // Pair fill: U+10000 in every two units, an odd count ending in one CJK unit.
          for (std::size_t i = 0; i < before; ++i) {
            if (fill.unit != 0) {
              text += fill.unit;
            } else if (i + 1 < before) {
              text += u"\xD800\xDC00";
              ++i;
            } else {
              text += u'\u4E2D';
            }
          }
          text += pattern.units;
          text += tail;
          cases.push_back({std::string(pattern.name) + " after " + fill.name + " fill, last unit at " +
                               std::to_string(last),
                           std::move(text)});
        }
      }
    }
  }
  return cases;
}

}  // namespace quorin::utf16blocks
