/*
 * Independent helpers over UTF-16 code units. They decode character and predefined-entity
 * references, encode code points as UTF-16, find where a tag or markup declaration ends, and
 * compare a DOM string with the source units it was read from.
 */
#include "xmlsource/XmlChars.h"

#include <cstring>

#include "xml/Utf.h"

namespace quorin {

bool DecodeReference(std::u16string_view body, char32_t& value) {
  if (body == u"amp") value = U'&';
  else if (body == u"lt") value = U'<';
  else if (body == u"gt") value = U'>';
  else if (body == u"apos") value = U'\'';
  else if (body == u"quot") value = U'"';
  else {
    if (body.size() < 2 || body[0] != u'#') return false;
    const bool hex = body[1] == u'x';
    const std::u16string_view digits = body.substr(hex ? 2 : 1);
    // At most eight digits keep the value within 32 bits, so the sum cannot wrap; "#99999999" is
    // then refused by the range test. Only a lower-case "x" marks hexadecimal.
    if (digits.empty() || digits.size() > 8) return false;
    char32_t code = 0;
    for (char16_t c : digits) {
      int digit;
      if (c >= u'0' && c <= u'9') digit = c - u'0';
      else if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
      else if (hex && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
      else return false;
      code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    // Example: "#x41" gives 0x41, while "#0", "#xD800" and "#x110000" are refused.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    value = code;
  }
  return true;
}

void AppendCodePoint(std::u16string& out, char32_t value) {
  if (value < 0x10000) {
    out += static_cast<char16_t>(value);
  } else {
    // Example: 0x1F600 becomes 0xF600, written as 0xD83D then 0xDE00.
    value -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (value >> 10));
    out += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
  }
}

std::size_t MarkupDeclarationEnd(std::u16string_view text, std::size_t from, std::size_t limit) {
  const std::u16string_view scope = text.substr(0, limit);
  char16_t quote = 0;
  int depth = 0;
  for (std::size_t i = from; i < limit; ++i) {
    const char16_t c = scope[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == u'[') {
      ++depth;
    } else if (c == u']') {
      --depth;
    } else if (c == u'>' && depth <= 0) {
      // A "]" without its "[" leaves depth negative, which still counts as outside brackets.
      return i + 1;
    } else if (c == u'<' && depth > 0 && scope.substr(i, 4) == u"<!--") {
      const std::size_t close = scope.find(u"-->", i + 4);
      if (close == std::u16string_view::npos) return limit;
      // The loop's ++i then steps past the terminator's ">". An unterminated comment or PI runs to
      // limit.
      i = close + 2;
    } else if (c == u'<' && depth > 0 && scope.substr(i, 2) == u"<?") {
      const std::size_t close = scope.find(u"?>", i + 2);
      if (close == std::u16string_view::npos) return limit;
      i = close + 1;
    }
  }
  return limit;
}

namespace {

bool IsUnpairedAt(std::u16string_view text, std::size_t i) {
  if (xml::IsHighSurrogate(text[i])) return i + 1 == text.size() || !xml::IsLowSurrogate(text[i + 1]);
  if (xml::IsLowSurrogate(text[i])) return i == 0 || !xml::IsHighSurrogate(text[i - 1]);
  return false;
}

}  // namespace

bool SameAsRead(std::u16string_view dom, std::u16string_view source) {
  if (dom.size() != source.size()) return false;
  if (dom.empty() || std::memcmp(dom.data(), source.data(), dom.size() * sizeof(char16_t)) == 0) return true;
  for (std::size_t i = 0; i < dom.size(); ++i) {
    // The reader puts one U+FFFD unit in place of each unpaired surrogate, so lengths match and
    // only those positions may differ.
    if (dom[i] != source[i] && !(dom[i] == 0xFFFD && IsUnpairedAt(source, i))) return false;
  }
  return true;
}

}  // namespace quorin
