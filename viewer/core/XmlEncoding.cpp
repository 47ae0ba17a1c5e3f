/*
 * Detects a file's encoding from its first bytes, decodes the file to UTF-8 for the reader or to
 * UTF-16 source text, and encodes edited text back the same way. DetectEncoding is the shared
 * first step: it fills the encoding name and returns the mark's length, which the decoders skip.
 * EncodeTextForSave later uses that name and mark state with ByteOrderMark and AppendEncodedText
 * to reproduce the file's form. FindDeclEncodingValue locates the declared encoding so that a
 * caller can replace it with "UTF-8" before parsing.
 */
#include "viewer/core/XmlEncoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "viewer/platform/AnsiCodePage.h"
#include "xml/Utf.h"

namespace quorin {
namespace {

// The declaration's opening must start within this many bytes of the start, and its "?>" within
// this many bytes of the opening.
constexpr std::size_t kDeclSearchWindow = 256;
unsigned char ByteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool StartsWithBytes(std::string_view bytes, std::initializer_list<unsigned char> prefix) {
  if (bytes.size() < prefix.size()) return false;
  std::size_t i = 0;
  for (unsigned char b : prefix) {
    if (ByteAt(bytes, i++) != b) return false;
  }
  return true;
}

std::u16string Utf16Units(std::string_view bytes, bool littleEndian) {
  std::u16string text;
  AppendUtf16Units(bytes, littleEndian, text);
  return text;
}

// Two bytes per code unit as they stand, unpaired surrogates included.
void AppendUtf16(std::u16string_view text, bool littleEndian, std::string& bytes) {
  // The buffer grows once by two bytes per unit, and each unit's halves follow in the chosen
  // order, so U+20AC becomes AC 20 little-endian and 20 AC big-endian.
  const std::size_t offset = bytes.size();
  bytes.resize(offset + 2 * text.size());
  char* out = bytes.data() + offset;
  for (char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    *out++ = littleEndian ? low : high;
    *out++ = littleEndian ? high : low;
  }
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// First position in [from, to) where `pattern` lies wholly inside the range; ASCII letters compare
// without regard to case when `ignoreCase`. npos when there is none.
std::size_t FindInRange(std::string_view text, std::string_view pattern, std::size_t from, std::size_t to,
                        bool ignoreCase) {
  // An end past the text is cut to its size: for text "abc", pattern "bc", from 0 and to 10, to
  // becomes 3 and the match is at 1.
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

std::size_t DetectEncoding(std::string_view bytes, TXmlEncodingInfo& info) {
  info = TXmlEncodingInfo{};
  std::size_t mark = 0;
  if (StartsWithBytes(bytes, {0xEF, 0xBB, 0xBF})) {
    info.Encoding = kEncodingUtf8;
    mark = 3;
  } else if (StartsWithBytes(bytes, {0xFF, 0xFE})) {
    info.Encoding = kEncodingUtf16Le;
    mark = 2;
  } else if (StartsWithBytes(bytes, {0xFE, 0xFF})) {
    info.Encoding = kEncodingUtf16Be;
    mark = 2;
  } else if (StartsWithBytes(bytes, {0x00, 0x3C})) {
    // Without a mark, a leading '<' stored as 00 3C or 3C 00 selects big- or little-endian UTF-16,
    // and no bytes are skipped.
    info.Encoding = kEncodingUtf16Be;
  } else if (StartsWithBytes(bytes, {0x3C, 0x00})) {
    info.Encoding = kEncodingUtf16Le;
  } else if (IsValidUtf8(bytes)) {
    info.Encoding = kEncodingUtf8;
  } else {
    info.Encoding = kEncodingAnsi;
  }
  info.HasBom = mark != 0;
  return mark;
}

void DetectEncodingAndDecode(std::string bytes, TXmlEncodingInfo& info, std::string& utf8) {
  utf8.clear();
  const std::size_t mark = DetectEncoding(bytes, info);
  // content views bytes, so it is taken before the UTF-8 branch erases the mark and moves the
  // buffer away; that branch does not use it afterwards.
  const std::string_view content = std::string_view(bytes).substr(mark);
  if (info.Encoding == kEncodingUtf8) {
    bytes.erase(0, mark);
    utf8 = std::move(bytes);
  } else if (info.Encoding == kEncodingAnsi) {
    utf8 = xml::Utf16ToUtf8(AnsiCodePageToUtf16(content));
  } else {
    // The reader is given UTF-8, in which an unpaired surrogate can only be U+FFFD.
    utf8 = xml::Utf16ToUtf8(Utf16Units(content, info.Encoding == kEncodingUtf16Le));
  }
}

std::u16string DecodeSourceText(std::string_view bytes) {
  TXmlEncodingInfo info;
  const std::string_view content = bytes.substr(DetectEncoding(bytes, info));
  if (info.Encoding == kEncodingUtf8) return xml::Utf8ToUtf16(content);
  if (info.Encoding == kEncodingAnsi) return AnsiCodePageToUtf16(content);
  return Utf16Units(content, info.Encoding == kEncodingUtf16Le);
}

void AppendUtf16Units(std::string_view bytes, bool littleEndian, std::u16string& text) {
  // Integer division drops a last odd byte, so five bytes give two units.
  const std::size_t units = bytes.size() / 2;
  const std::size_t at = text.size();
  text.resize(at + units);
  char16_t* out = text.data() + at;
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < units; ++i, in += 2) {
    out[i] = static_cast<char16_t>(littleEndian ? (in[1] << 8) | in[0] : (in[0] << 8) | in[1]);
  }
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    // Eight ASCII bytes at a time: most of a document is markup.
    while (n - i >= 8) {
      // The mask tests each byte's top bit whatever the byte order, so any non-ASCII byte ends the
      // fast path at its word.
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i == n) break;
    // Leads 00-7F stand alone, C0-DF take one continuation, E0-EF two and F0-F7 three; 80-BF and
    // F8-FF as leads fail.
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
    // Here i < n, so n - i - 1 cannot wrap; it counts the bytes after the lead, e.g. E2 as the
    // last byte wants 2 but finds 0.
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
  // The name must end before the "?>", so an "encoding" later in the document is not taken.
  const std::size_t name = FindInRange(text, "encoding", open, close + 1, true);
  if (name == npos) return false;
  const std::size_t equals = text.find('=', name);
  if (equals == npos) return false;
  std::size_t quote = equals + 1;
  while (quote < text.size() && (text[quote] == '\t' || text[quote] == ' ')) ++quote;
  if (quote >= text.size() || (text[quote] != '"' && text[quote] != '\'')) return false;
  // The value ends at the next quote of the same kind, so an apostrophe inside double quotes stays
  // in the value.
  const std::size_t end = text.find(text[quote], quote + 1);
  if (end == npos) return false;
  at = quote + 1;
  length = end - quote - 1;
  return true;
}

bool EncodeTextForSave(std::u16string_view text, const TXmlEncodingInfo& info, std::string& bytes) {
  // The mark goes first so the text follows it; on failure the bytes are cleared so no partial
  // file is handed back.
  bytes.assign(ByteOrderMark(info));
  if (AppendEncodedText(text, info.Encoding, bytes)) return true;
  bytes.clear();
  return false;
}

std::string_view ByteOrderMark(const TXmlEncodingInfo& info) {
  if (!info.HasBom) return {};
  if (info.Encoding == kEncodingUtf8) return "\xEF\xBB\xBF";
  if (info.Encoding == kEncodingUtf16Le) return "\xFF\xFE";
  if (info.Encoding == kEncodingUtf16Be) return "\xFE\xFF";
  return {};
}

bool AppendEncodedText(std::u16string_view text, std::u16string_view encoding, std::string& bytes) {
  if (encoding == kEncodingUtf8) {
    xml::AppendUtf16AsUtf8(text, bytes);
    return true;
  }
  if (encoding == kEncodingUtf16Le || encoding == kEncodingUtf16Be) {
    AppendUtf16(text, encoding == kEncodingUtf16Le, bytes);
    return true;
  }
  // Utf16ToAnsiCodePage empties its output, so when bytes already holds data the text is converted
  // into a separate string and appended.
  if (bytes.empty()) return Utf16ToAnsiCodePage(text, bytes);
  std::string ansi;
  if (!Utf16ToAnsiCodePage(text, ansi)) return false;
  bytes += ansi;
  return true;
}

}  // namespace quorin
