#include "viewer/core/XmlEncoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "viewer/platform/AnsiCodePage.h"
#include "xml/Utf.h"

namespace quorin {
namespace {

constexpr std::size_t kDeclSearchWindow = 256;
// UTF-16 code units encoded back at a time when a decoded text is compared with its bytes.
constexpr std::size_t kEncodeBackPiece = 1u << 16;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

unsigned char ByteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool StartsWithBytes(std::string_view bytes, std::initializer_list<unsigned char> prefix) {
  if (bytes.size() < prefix.size()) return false;
  std::size_t i = 0;
  for (unsigned char b : prefix) {
    if (ByteAt(bytes, i++) != b) return false;
  }
  return true;
}

std::string DecodeUtf16(std::string_view bytes, bool littleEndian) {
  const std::size_t units = bytes.size() / 2;  // a last odd byte is dropped
  std::u16string text(units, u'\0');
  for (std::size_t i = 0; i < units; ++i) {
    const unsigned first = ByteAt(bytes, 2 * i);
    const unsigned second = ByteAt(bytes, 2 * i + 1);
    text[i] = static_cast<char16_t>(littleEndian ? (second << 8) | first : (first << 8) | second);
  }
  return xml::Utf16ToUtf8(text);
}

void EncodeUtf16(std::u16string_view text, bool littleEndian, bool withBom, std::string& bytes) {
  const std::size_t offset = withBom ? 2 : 0;
  bytes.assign(offset + 2 * text.size(), '\0');
  if (withBom) {
    bytes[0] = static_cast<char>(littleEndian ? 0xFF : 0xFE);
    bytes[1] = static_cast<char>(littleEndian ? 0xFE : 0xFF);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char low = static_cast<char>(text[i] & 0xFF);
    const char high = static_cast<char>(text[i] >> 8);
    bytes[offset + 2 * i] = littleEndian ? low : high;
    bytes[offset + 2 * i + 1] = littleEndian ? high : low;
  }
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// First position in [from, to) where `pattern` lies wholly inside the range; ASCII letters compare
// without regard to case when `ignoreCase`. npos when there is none.
std::size_t FindInRange(std::string_view text, std::string_view pattern, std::size_t from, std::size_t to,
                        bool ignoreCase) {
  to = std::min(to, text.size());
  if (from > to || to - from < pattern.size()) return std::string_view::npos;
  for (std::size_t i = from; i + pattern.size() <= to; ++i) {
    bool match = true;
    for (std::size_t k = 0; k < pattern.size() && match; ++k) {
      const char c = text[i + k];
      match = ignoreCase ? AsciiLower(c) == pattern[k] : c == pattern[k];
    }
    if (match) return i;
  }
  return std::string_view::npos;
}

}  // namespace

void DetectEncodingAndDecode(std::string bytes, TXmlEncodingInfo& info, std::string& utf8) {
  info = TXmlEncodingInfo{};
  utf8.clear();
  const std::string_view view(bytes);
  if (StartsWithBytes(view, {0xEF, 0xBB, 0xBF})) {
    info.Encoding = kEncodingUtf8;
    info.HasBom = true;
    bytes.erase(0, 3);
    utf8 = std::move(bytes);
  } else if (StartsWithBytes(view, {0xFF, 0xFE})) {
    info.Encoding = kEncodingUtf16Le;
    info.HasBom = true;
    utf8 = DecodeUtf16(view.substr(2), true);
  } else if (StartsWithBytes(view, {0xFE, 0xFF})) {
    info.Encoding = kEncodingUtf16Be;
    info.HasBom = true;
    utf8 = DecodeUtf16(view.substr(2), false);
  } else if (StartsWithBytes(view, {0x00, 0x3C})) {
    info.Encoding = kEncodingUtf16Be;
    utf8 = DecodeUtf16(view, false);
  } else if (StartsWithBytes(view, {0x3C, 0x00})) {
    info.Encoding = kEncodingUtf16Le;
    utf8 = DecodeUtf16(view, true);
  } else if (IsValidUtf8(view)) {
    info.Encoding = kEncodingUtf8;
    utf8 = std::move(bytes);
  } else {
    info.Encoding = kEncodingAnsi;
    utf8 = xml::Utf16ToUtf8(AnsiCodePageToUtf16(view));
  }
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    // Eight ASCII bytes at a time: most of a document is markup.
    while (n - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i == n) break;
    const unsigned char lead = ByteAt(bytes, i);
    std::size_t continuation;
    if (lead < 0x80) {
      continuation = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      continuation = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      continuation = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      continuation = 3;
    } else {
      return false;
    }
    if (continuation > n - i - 1) return false;
    for (std::size_t k = 1; k <= continuation; ++k) {
      if ((ByteAt(bytes, i + k) & 0xC0) != 0x80) return false;
    }
    i += continuation + 1;
  }
  return true;
}

void SetDeclEncodingUtf8(std::string& utf8) {
  std::size_t at = 0;
  std::size_t length = 0;
  if (FindDeclEncodingValue(utf8, at, length)) utf8.replace(at, length, "UTF-8");
}

bool FindDeclEncodingValue(std::string_view text, std::size_t& at, std::size_t& length) {
  constexpr auto npos = std::string_view::npos;
  const std::size_t open = FindInRange(text, "<?xml", 0, kDeclSearchWindow, true);
  if (open == npos) return false;
  const std::size_t close = FindInRange(text, "?>", open, open + kDeclSearchWindow, false);
  if (close == npos) return false;
  const std::size_t name = FindInRange(text, "encoding", open, close + 1, true);
  if (name == npos) return false;
  const std::size_t equals = text.find('=', name);
  if (equals == npos) return false;
  std::size_t quote = equals + 1;
  while (quote < text.size() && (text[quote] == '\t' || text[quote] == ' ')) ++quote;
  if (quote >= text.size() || (text[quote] != '"' && text[quote] != '\'')) return false;
  const std::size_t end = text.find(text[quote], quote + 1);
  if (end == npos) return false;
  at = quote + 1;
  length = end - quote - 1;
  return true;
}

bool EncodeTextForSave(std::u16string_view text, const TXmlEncodingInfo& info, std::string& bytes) {
  bytes.clear();
  if (info.Encoding == kEncodingUtf8) {
    if (info.HasBom) {
      bytes = "\xEF\xBB\xBF";
      bytes += xml::Utf16ToUtf8(text);
    } else {
      bytes = xml::Utf16ToUtf8(text);
    }
    return true;
  }
  if (info.Encoding == kEncodingUtf16Le || info.Encoding == kEncodingUtf16Be) {
    EncodeUtf16(text, info.Encoding == kEncodingUtf16Le, info.HasBom, bytes);
    return true;
  }
  return Utf16ToAnsiCodePage(text, bytes);
}

bool AnsiTextEncodesBackExactly(std::u16string_view text, std::string_view bytes) {
  std::string encoded;
  std::size_t matched = 0;  // bytes already found equal
  for (std::size_t from = 0; from < text.size();) {
    std::size_t count = std::min(kEncodeBackPiece, text.size() - from);
    // A surrogate pair is encoded as one character, so it is not cut between pieces.
    if (from + count < text.size() && IsHighSurrogate(text[from + count - 1])) ++count;
    if (!Utf16ToAnsiCodePage(text.substr(from, count), encoded)) return false;
    if (bytes.compare(matched, encoded.size(), encoded) != 0) return false;
    matched += encoded.size();
    from += count;
  }
  return matched == bytes.size();
}

}  // namespace quorin
