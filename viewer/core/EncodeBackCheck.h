// Whether a file's text, saved unchanged, gives back exactly the file's bytes.
//
// A decoding can turn bytes into characters that encode back differently: an invalid UTF-8
// sequence or an odd last UTF-16 byte, an undefined byte or invalid pair of the ANSI code page.
// Once such a text is saved, the file changes far from any edit. The check encodes the text as a
// save would (EncodeTextForSave: the same encoder, the same mark) and compares the result with the
// file's bytes, so no later change in decoding can slip past it. It takes the two in step, in
// pieces, while the bytes are at hand: no second copy of the file is held.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "viewer/core/XmlEncoding.h"

namespace quorin {

class EncodeBackCheck {
 public:
  // `saveAs` gives the encoding and the mark state a save writes; its text is not read.
  explicit EncodeBackCheck(const TXmlEncodingInfo& saveAs);

  // The file's next bytes, and the units the text gained beyond those given before. The text may
  // lag behind the bytes (a decoder holds back a few bytes until it can decode them), never run
  // ahead of them.
  void Compare(std::string_view bytes, std::u16string_view text);

  // After the last piece: whether the whole text encoded to exactly the whole file.
  bool Finish();

 private:
  void CompareMark();
  void CompareUnits(std::u16string_view text);
  // Compares the encoding of `piece` with the next bytes not yet matched.
  void Match(std::u16string_view piece);
  void MatchBytes(std::string_view encoded);

  TXmlEncodingInfo saveAs_;
  bool exact_ = true;
  bool markCompared_ = false;
  // The bytes given so far that no text has matched yet: those of `unmatched_` from `unmatchedAt_`,
  // then, during a comparison, the rest of the piece in `bytes_`.
  std::string unmatched_;
  std::size_t unmatchedAt_ = 0;
  std::string_view bytes_;
  // A high surrogate that ended the text given so far (0: none): its pair may come with the next units.
  char16_t heldUnit_ = 0;
  std::string encoded_;
};

// The check over a whole text and a whole file.
bool TextEncodesBackExactly(std::u16string_view text, const TXmlEncodingInfo& saveAs, std::string_view bytes);

}  // namespace quorin
