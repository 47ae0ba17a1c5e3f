#include "xml/Utf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace xml {

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  AppendUtf8AsUtf16(utf8, out);
  return out;
}

void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out) {
  const std::size_t start = out.size();
  out.resize(start + utf8.size());  // never more units than bytes
  char16_t* o = out.data() + start;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  auto cont = [&](const unsigned char* q) { return q < end && (*q & 0xC0) == 0x80; };
  while (p < end) {
    // Markup is mostly ASCII: eight bytes at a time while none has its high bit set.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if (word & 0x8080808080808080ull) break;
      for (int i = 0; i < 8; ++i) o[i] = p[i];
      p += 8;
      o += 8;
    }
    if (p == end) break;
    unsigned char b = *p;
    if (b < 0x80) {
      *o++ = b;
      ++p;
      continue;
    }
    // Each malformed sequence (its longest valid prefix) becomes one U+FFFD.
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (b >= 0xC2 && b <= 0xDF) {
      if (cont(p + 1)) {
        cp = ((b & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        len = 2;
      }
    } else if (b >= 0xE0 && b <= 0xEF) {
      unsigned char lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
      if (p + 1 < end && p[1] >= lo && p[1] <= hi) {
        len = 2;
        if (cont(p + 2)) {
          cp = ((b & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
          len = 3;
        }
      }
    } else if (b >= 0xF0 && b <= 0xF4) {
      unsigned char lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
      if (p + 1 < end && p[1] >= lo && p[1] <= hi) {
        len = 2;
        if (cont(p + 2)) {
          len = 3;
          if (cont(p + 3)) {
            cp = ((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            len = 4;
          }
        }
      }
    }
    p += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(cp);
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  AppendUtf16AsUtf8(utf16, out);
  return out;
}

namespace {

// Units converted at a time: the output is sized for the longest form of a block, then trimmed.
constexpr std::size_t kUtf8Block = 4096;
// UTF-8 never takes more than 3 bytes for one UTF-16 unit (a pair's 4 bytes stand for 2).
constexpr std::size_t kMostBytesPerUnit = 3;

char* PutUtf8(char* o, std::uint32_t c) {
  if (c < 0x800) {
    *o++ = static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    *o++ = static_cast<char>(0xE0 | (c >> 12));
    *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    *o++ = static_cast<char>(0xF0 | (c >> 18));
    *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  *o++ = static_cast<char>(0x80 | (c & 0x3F));
  return o;
}

// Converts [i, end) of `in` to `o`, reading no unit at or past `end`: a surrogate pair is taken only
// when both its units lie in the range.
char* PutUtf16AsUtf8(const char16_t* in, std::size_t i, std::size_t end, char* o) {
  while (i < end) {
    // Markup is mostly ASCII: four units at a time while none is above U+007F.
    while (end - i >= 4) {
      std::uint64_t word;
      std::memcpy(&word, in + i, sizeof word);
      if (word & 0xFF80FF80FF80FF80ull) break;
      for (int k = 0; k < 4; ++k) o[k] = static_cast<char>(in[i + k]);
      i += 4;
      o += 4;
    }
    if (i == end) break;
    std::uint32_t c = in[i++];
    if (c < 0x80) {
      *o++ = static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i < end && IsLowSurrogate(in[i])) {
        c = 0x10000 + ((c - 0xD800) << 10) + (in[i++] - 0xDC00u);
      } else {
        c = 0xFFFD;  // unpaired surrogate
      }
    }
    o = PutUtf8(o, c);
  }
  return o;
}

}  // namespace

void AppendUtf16AsUtf8(std::u16string_view utf16, std::string& out) {
  const std::size_t n = utf16.size();
  out.reserve(out.size() + n + n / 2);
  for (std::size_t i = 0; i < n;) {
    const std::size_t end = PieceEndKeepingPairs(utf16, std::min(n, i + kUtf8Block));
    const std::size_t at = out.size();
    out.resize(at + kMostBytesPerUnit * (end - i));
    char* const start = out.data();
    char* const o = PutUtf16AsUtf8(utf16.data(), i, end, start + at);
    out.resize(static_cast<std::size_t>(o - start));
    i = end;
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return;
  }
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(PutUtf8(bytes, c) - bytes));
}

}  // namespace xml
