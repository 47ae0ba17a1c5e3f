// Decodes a file to the source text from pieces of its bytes, as DecodeSourceText decodes them
// whole, without holding all the bytes and the text at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorin {

class SourceTextDecoder {
 public:
  // `fileSize` (the number of bytes that will be fed) lets the text be reserved once.
  explicit SourceTextDecoder(std::size_t fileSize) : fileSize_(fileSize) {}

  // Takes the next piece of the file. False once the file proves to be in the ANSI code page: what was
  // decoded so far was read as UTF-8, so the caller reads the file again from the start as ANSI.
  bool Feed(std::string_view piece);

  // After the last piece: the decoded text, or false as for `Feed`.
  bool Finish(std::u16string& text);

  // The text decoded so far. A few of the bytes fed may not be in it yet.
  std::u16string_view DecodedSoFar() const { return text_; }

 private:
  enum class Form { Undecided, Utf8, Utf8Unchecked, Utf16Le, Utf16Be, Ansi };

  void Decide(bool atEnd);
  // Decodes what can be decoded of `bytes` now; the number of bytes used.
  std::size_t DecodeReady(std::string_view bytes, bool atEnd);
  // The same for UTF-16, whose code units are kept as they stand, unpaired surrogates included.
  std::size_t DecodeUtf16(std::string_view bytes, bool atEnd);

  std::size_t fileSize_;
  Form form_ = Form::Undecided;
  std::string pending_;  // bytes not yet decoded
  std::u16string text_;
};

}  // namespace quorin
