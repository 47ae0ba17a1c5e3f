// Character classes of XML 1.0 (fifth edition) and 1.1, as byte tables for the ASCII range and
// range tests for the rest.
#pragma once

#include <array>
#include <cstdint>

namespace xml::chars {

enum : std::uint16_t {
  kNameStart = 1,   // ASCII NameStartChar
  kNameChar = 2,    // ASCII NameChar
  kSpace = 4,       // S
  kTextStop = 8,    // ends a plain run of character data: < & ] CR, controls, DEL, non-ASCII
  kAttrStop = 16,   // ends a plain run of an attribute value: < & quotes TAB LF CR, controls, non-ASCII
  kDataStop = 32,   // ends a plain run inside comments, PIs and CDATA: CR, controls, non-ASCII
  kPubid = 64,      // PubidChar
  // The same stops without non-ASCII bytes: runs that are widened with their UTF-8 decoded in place.
  kTextSpecial = 128,
  kAttrSpecial = 256,
  kDataSpecial = 512,
  kNonAscii = 1024,
};

constexpr std::array<std::uint16_t, 256> MakeTable() {
  std::array<std::uint16_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    std::uint16_t v = 0;
    bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool digit = c >= '0' && c <= '9';
    if (alpha || c == '_' || c == ':') v |= kNameStart | kNameChar;
    if (digit || c == '-' || c == '.') v |= kNameChar;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') v |= kSpace;
    // DEL stops too: XML 1.1 allows it only as a reference.
    bool control = (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F;
    if (control) v |= kTextSpecial | kAttrSpecial | kDataSpecial;
    if (c == '<' || c == '&' || c == ']' || c == '\r') v |= kTextSpecial;
    if (c == '<' || c == '&' || c == '"' || c == '\'' || c == '\t' || c == '\n' || c == '\r') v |= kAttrSpecial;
    if (c >= 0x80) v |= kNonAscii;
    if ((v & kTextSpecial) || c >= 0x80) v |= kTextStop;
    if ((v & kAttrSpecial) || c >= 0x80) v |= kAttrStop;
    if ((v & kDataSpecial) || c >= 0x80) v |= kDataStop;
    if (alpha || digit || c == ' ' || c == '\r' || c == '\n') v |= kPubid;
    for (char p : "-'()+,./:=?;!*#@$_%")
      if (p && c == static_cast<unsigned char>(p)) v |= kPubid;
    t[c] = v;
  }
  return t;
}

inline constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

inline bool Is(unsigned char c, std::uint16_t cls) { return (kTable[c] & cls) != 0; }

// Decodes one UTF-8 sequence starting at p (p < end); strict: no overlong forms, no surrogates,
// nothing above U+10FFFF. Returns the code point and advances p, or returns -1 on malformed input.
inline std::int32_t DecodeUtf8(const unsigned char*& p, const unsigned char* end) {
  unsigned char b = *p;
  if (b < 0x80) {
    ++p;
    return b;
  }
  auto cont = [&](std::ptrdiff_t i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
  if (b >= 0xC2 && b <= 0xDF) {
    if (!cont(1)) return -1;
    std::int32_t c = ((b & 0x1F) << 6) | (p[1] & 0x3F);
    p += 2;
    return c;
  }
  if (b >= 0xE0 && b <= 0xEF) {
    if (!cont(1) || !cont(2)) return -1;
    std::int32_t c = ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    p += 3;
    return c;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return -1;
    std::int32_t c = ((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    if (c < 0x10000 || c > 0x10FFFF) return -1;
    p += 4;
    return c;
  }
  return -1;
}

// Writes a code point as one or two UTF-16 units at out; returns the unit after them.
inline char16_t* PutUtf16(std::int32_t code, char16_t* out) {
  if (code >= 0x10000) {
    code -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  } else {
    *out++ = static_cast<char16_t>(code);
  }
  return out;
}

// A character that may appear literally in a document.
inline bool IsLiteralChar(std::int32_t c, bool xml11) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  if (c < 0x7F) return true;
  if (c == 0x7F) return !xml11;
  if (xml11 && c <= 0x9F) return c == 0x85;  // 1.1's restricted C1 controls only as references
  if (c <= 0xD7FF) return true;
  if (c < 0xE000) return false;
  if (c <= 0xFFFD) return true;
  return c >= 0x10000 && c <= 0x10FFFF;
}

// A character that a character reference may name.
inline bool IsReferableChar(std::int32_t c, bool xml11) {
  if (c < 0x20) return xml11 ? c != 0 : (c == 0x9 || c == 0xA || c == 0xD);
  if (c <= 0xD7FF) return true;
  if (c < 0xE000) return false;
  if (c <= 0xFFFD) return true;
  return c >= 0x10000 && c <= 0x10FFFF;
}

inline bool IsNameStartCode(std::int32_t c) {
  if (c < 0x80) return c >= 0 && Is(static_cast<unsigned char>(c), kNameStart);
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

inline bool IsNameCode(std::int32_t c) {
  if (c < 0x80) return c >= 0 && Is(static_cast<unsigned char>(c), kNameChar);
  return IsNameStartCode(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace xml::chars
