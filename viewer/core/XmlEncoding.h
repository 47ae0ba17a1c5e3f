// How a file's bytes are read as text, and how the text is written back the same way.
//
// The byte-order mark, two byte patterns and a UTF-8 test decide the encoding; the encoding named in
// the XML declaration is never consulted. What is neither UTF-8 nor UTF-16 is read in the ANSI code
// page. Decoded content passes between the steps as UTF-8 without a byte-order mark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorin {

inline constexpr std::u16string_view kEncodingUtf8 = u"UTF-8";
inline constexpr std::u16string_view kEncodingUtf16Le = u"UTF-16LE";
inline constexpr std::u16string_view kEncodingUtf16Be = u"UTF-16BE";
inline constexpr std::u16string_view kEncodingAnsi = u"ANSI";

struct TXmlEncodingInfo {
  // One of the four names above; empty before detection. Compared exactly.
  std::u16string Encoding;
  // The file began with the byte-order mark of that encoding.
  bool HasBom = false;
  // The whole file decoded, without its mark; after a save, the text that was saved.
  std::u16string Text;
};

// Decides the encoding of `bytes` (the whole file): sets `Encoding` and `HasBom`, empties `Text`, and
// gives the length of the byte-order mark.
std::size_t DetectEncoding(std::string_view bytes, TXmlEncodingInfo& info);

// Decides the encoding of `bytes` (the whole file) and decodes them to UTF-8. Sets `Encoding` and
// `HasBom` and empties `Text`. The bytes are taken by value so a UTF-8 file is not copied.
void DetectEncodingAndDecode(std::string bytes, TXmlEncodingInfo& info, std::string& utf8);

// The whole file decoded to the source text, without its mark. Unlike the UTF-8 the reader is given,
// a UTF-16 file's code units are kept as they stand, unpaired surrogates included, so that the text
// can be written back to the very same bytes.
std::u16string DecodeSourceText(std::string_view bytes);

// Code unit i from bytes 2i and 2i + 1, appended to `text` as they stand, unpaired surrogates
// included; a last odd byte is left out.
void AppendUtf16Units(std::string_view bytes, bool littleEndian, std::u16string& text);

// Whether the lead and continuation bit patterns are those of UTF-8. Overlong forms, encoded
// surrogates and lead bytes F5 to F7 pass; a sequence cut off by the end fails.
bool IsValidUtf8(std::string_view bytes);

// Rewrites the value of the XML declaration's encoding pseudo-attribute to "UTF-8", in place, keeping
// its quotes. The declaration must start within the first 256 bytes; anything unexpected leaves the
// buffer unchanged.
void SetDeclEncodingUtf8(std::string& utf8);

// Where SetDeclEncodingUtf8 would write "UTF-8": the old value's first byte and length (the value
// may be empty). False when it would leave the buffer unchanged.
bool FindDeclEncodingValue(std::string_view utf8, std::size_t& at, std::size_t& length);

// The bytes to write for `text` in the encoding and mark state of `info`. Any encoding name other than
// the UTF ones is the ANSI code page; false, with no bytes, when the text does not fit it exactly.
bool EncodeTextForSave(std::u16string_view text, const TXmlEncodingInfo& info, std::string& bytes);

// The byte-order mark EncodeTextForSave writes first for `info`; empty when it writes none.
std::string_view ByteOrderMark(const TXmlEncodingInfo& info);

// `text` encoded as EncodeTextForSave encodes it, without any mark, appended to `bytes`. False when
// the ANSI code page cannot hold it exactly; `bytes` may then hold part of it.
bool AppendEncodedText(std::u16string_view text, std::u16string_view encoding, std::string& bytes);

}  // namespace quorin
