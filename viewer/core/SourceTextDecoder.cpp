#include "viewer/core/SourceTextDecoder.h"

#include "viewer/core/XmlEncoding.h"
#include "xml/Utf.h"

namespace quorin {
namespace {

// Enough bytes to tell every byte-order mark and UTF-16 pattern apart.
constexpr std::size_t kDecisionBytes = 3;

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

// The longest sequence either the UTF-8 test or the conversion reads: a lead byte and 3 more.
constexpr std::size_t kLongestSequence = 4;

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Where UTF-8 bytes can be cut so that the part before decodes and is judged as within the whole,
// whatever follows. Both the UTF-8 test and the conversion begin a sequence at every byte that is
// not a continuation byte (10xxxxxx) and never take one into the sequence before it, so a cut
// before such a byte is safe. When the last 4 bytes are all continuation bytes, no sequence can
// reach past them, and the cut is at the end. Only those last bytes are looked at, so a long run
// without ASCII costs no more than any other text. 0: nothing can be cut yet.
std::size_t Utf8Cut(std::string_view bytes) {
  const std::size_t tail = bytes.size() < kLongestSequence ? bytes.size() : kLongestSequence;
  for (std::size_t back = 1; back <= tail; ++back) {
    if (!IsContinuationByte(bytes[bytes.size() - back])) return bytes.size() - back;
  }
  return tail == kLongestSequence ? bytes.size() : 0;
}

}  // namespace

void SourceTextDecoder::Decide(bool atEnd) {
  if (pending_.size() < kDecisionBytes && !atEnd) return;
  // The same first-match order as the whole-file detection; only the UTF-8 test needs more bytes.
  if (StartsWith(pending_, "\xEF\xBB\xBF")) {
    form_ = Form::Utf8Unchecked;
    pending_.erase(0, 3);
  } else if (StartsWith(pending_, "\xFF\xFE")) {
    form_ = Form::Utf16Le;
    pending_.erase(0, 2);
  } else if (StartsWith(pending_, "\xFE\xFF")) {
    form_ = Form::Utf16Be;
    pending_.erase(0, 2);
  } else if (StartsWith(pending_, std::string_view("\0<", 2))) {
    form_ = Form::Utf16Be;
  } else if (StartsWith(pending_, std::string_view("<\0", 2))) {
    form_ = Form::Utf16Le;
  } else {
    form_ = Form::Utf8;
  }
  if (form_ == Form::Utf8 || form_ == Form::Utf8Unchecked) {
    text_.reserve(fileSize_);
  } else {
    text_.reserve(fileSize_ / 2);
  }
}

std::size_t SourceTextDecoder::DecodeUtf16(std::string_view bytes, bool atEnd) {
  // Every code unit as it stands, so that the text encodes back to these very bytes.
  AppendUtf16Units(bytes, form_ == Form::Utf16Le, text_);
  // A last odd byte waits for the next piece, and is dropped at the end.
  return atEnd ? bytes.size() : bytes.size() / 2 * 2;
}

std::size_t SourceTextDecoder::DecodeReady(std::string_view bytes, bool atEnd) {
  if (form_ == Form::Utf16Le || form_ == Form::Utf16Be) return DecodeUtf16(bytes, atEnd);
  const std::size_t cut = atEnd ? bytes.size() : Utf8Cut(bytes);
  if (cut == 0) return 0;
  const std::string_view ready = bytes.substr(0, cut);
  if (form_ == Form::Utf8 && !IsValidUtf8(ready)) {
    form_ = Form::Ansi;
    return 0;
  }
  xml::AppendUtf8AsUtf16(ready, text_);
  return cut;
}

bool SourceTextDecoder::Feed(std::string_view piece) {
  if (form_ == Form::Ansi) return false;
  // Bytes left over from the last piece, or too few to decide on, are joined to this one; otherwise
  // the piece is decoded where it is and only its undecodable tail is kept.
  const bool joined = form_ == Form::Undecided || !pending_.empty();
  if (joined) {
    pending_.append(piece);
    if (form_ == Form::Undecided) Decide(false);
    if (form_ == Form::Undecided) return true;
  }
  const std::string_view bytes = joined ? std::string_view(pending_) : piece;
  const std::size_t used = DecodeReady(bytes, false);
  if (form_ == Form::Ansi) return false;
  if (joined) {
    pending_.erase(0, used);
  } else {
    pending_.assign(piece.substr(used));
  }
  return true;
}

bool SourceTextDecoder::Finish(std::u16string& text) {
  text.clear();
  if (form_ == Form::Undecided) Decide(true);
  if (form_ != Form::Ansi) DecodeReady(pending_, true);
  pending_.clear();
  if (form_ == Form::Ansi) return false;
  // Text with many multi-byte characters used less than was reserved for it.
  if (text_.capacity() / 4 > text_.size() / 3) text_.shrink_to_fit();
  text = std::move(text_);
  return true;
}

}  // namespace quorin
