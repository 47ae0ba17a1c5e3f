#include "viewer/core/SourceTextDecoder.h"

#include "viewer/core/XmlEncoding.h"
#include "xml/Utf.h"

namespace quorin {
namespace {

// Enough bytes to tell every byte-order mark and UTF-16 pattern apart.
constexpr std::size_t kDecisionBytes = 3;

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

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

std::size_t SourceTextDecoder::DecodeReady(std::string_view bytes, bool atEnd) {
  if (form_ == Form::Utf16Le || form_ == Form::Utf16Be) {
    const bool little = form_ == Form::Utf16Le;
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
      const unsigned first = static_cast<unsigned char>(bytes[2 * i]);
      const unsigned second = static_cast<unsigned char>(bytes[2 * i + 1]);
      text_.push_back(static_cast<char16_t>(little ? (second << 8) | first : (first << 8) | second));
    }
    // A last odd byte waits for the next piece, and is dropped at the end.
    return atEnd ? bytes.size() : 2 * units;
  }
  // An ASCII byte never belongs to a multi-byte sequence, valid or not, so cutting before one gives
  // the same decoding and the same validity verdict as the whole.
  std::size_t cut = bytes.size();
  if (!atEnd) {
    while (cut > 0 && static_cast<unsigned char>(bytes[cut - 1]) >= 0x80) --cut;
    if (cut == 0) return 0;
    --cut;
  }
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
