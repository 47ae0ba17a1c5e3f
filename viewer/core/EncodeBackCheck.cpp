#include "viewer/core/EncodeBackCheck.h"

#include <algorithm>

#include "xml/Utf.h"

namespace quorin {
namespace {

// Code units encoded at a time, so that what is compared stays small.
constexpr std::size_t kEncodePiece = 1u << 16;

using xml::IsHighSurrogate;
using xml::IsLowSurrogate;

}  // namespace

EncodeBackCheck::EncodeBackCheck(const TXmlEncodingInfo& saveAs) {
  saveAs_.Encoding = saveAs.Encoding;
  saveAs_.HasBom = saveAs.HasBom;
}

void EncodeBackCheck::Compare(std::string_view bytes, std::u16string_view text) {
  if (!exact_) return;
  bytes_ = bytes;
  // The mark comes before the first unit, and may not all be here before that.
  if (!text.empty()) CompareMark();
  CompareUnits(text);
  unmatched_.erase(0, unmatchedAt_);
  unmatchedAt_ = 0;
  if (exact_) unmatched_.append(bytes_);
  bytes_ = {};
}

bool EncodeBackCheck::Finish() {
  CompareMark();
  if (exact_ && heldUnit_ != 0) Match(std::u16string_view(&heldUnit_, 1));
  heldUnit_ = 0;
  return exact_ && unmatched_.size() == unmatchedAt_;
}

void EncodeBackCheck::CompareMark() {
  if (markCompared_) return;
  markCompared_ = true;
  MatchBytes(ByteOrderMark(saveAs_));
}

void EncodeBackCheck::CompareUnits(std::u16string_view text) {
  // A surrogate pair is encoded as one character, so it is never cut between two pieces.
  if (heldUnit_ != 0 && !text.empty()) {
    const char16_t joined[2] = {heldUnit_, text.front()};
    heldUnit_ = 0;
    const std::size_t count = IsLowSurrogate(text.front()) ? 2 : 1;
    text.remove_prefix(count - 1);
    Match(std::u16string_view(joined, count));
  }
  while (!text.empty() && exact_) {
    std::size_t count = xml::PieceEndKeepingPairs(text, std::min(kEncodePiece, text.size()));
    // A high surrogate that ends the units given so far waits for the next ones.
    if (count == text.size() && IsHighSurrogate(text.back())) {
      heldUnit_ = text.back();
      if (--count == 0) break;
    }
    Match(text.substr(0, count));
    text.remove_prefix(count);
  }
}

void EncodeBackCheck::Match(std::u16string_view piece) {
  encoded_.clear();
  if (!AppendEncodedText(piece, saveAs_.Encoding, encoded_)) {
    exact_ = false;
    return;
  }
  MatchBytes(encoded_);
}

void EncodeBackCheck::MatchBytes(std::string_view encoded) {
  if (!exact_) return;
  const std::size_t fromUnmatched = std::min(encoded.size(), unmatched_.size() - unmatchedAt_);
  if (unmatched_.compare(unmatchedAt_, fromUnmatched, encoded.data(), fromUnmatched) != 0) {
    exact_ = false;
    return;
  }
  unmatchedAt_ += fromUnmatched;
  encoded.remove_prefix(fromUnmatched);
  // Text that encodes to more than the bytes given so far did not come from them.
  if (encoded.size() > bytes_.size() || bytes_.compare(0, encoded.size(), encoded) != 0) {
    exact_ = false;
    return;
  }
  bytes_.remove_prefix(encoded.size());
}

bool TextEncodesBackExactly(std::u16string_view text, const TXmlEncodingInfo& saveAs, std::string_view bytes) {
  EncodeBackCheck check(saveAs);
  check.Compare(bytes, text);
  return check.Finish();
}

}  // namespace quorin
