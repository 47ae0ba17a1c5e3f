// Reading a file's source text piece by piece, with the check that the text, saved unchanged, gives
// the file's bytes again. Neither the whole file's bytes nor a second copy of them is ever held.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "viewer/core/XmlEncoding.h"

namespace quorin {

// The bytes of the file, read from its start.
class SourceBytes {
 public:
  virtual ~SourceBytes() = default;
  // Some of the next bytes, at least one and at most `most`, into `into`: how many. 0 is a failure.
  virtual std::size_t Read(char* into, std::size_t most) = 0;
  // Back to the first byte.
  virtual bool Rewind() = 0;
};

// Bytes held in memory, handed out as asked: the file of a test or a benchmark.
class MemorySourceBytes final : public SourceBytes {
 public:
  explicit MemorySourceBytes(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* into, std::size_t most) override;
  bool Rewind() override {
    at_ = 0;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Bytes asked for at a time.
inline constexpr std::size_t kSourceTextPiece = 1u << 20;

// Decodes the `size` bytes of `source` to the source text. `encodesBackExactly` tells whether the
// text, written as `saveAs` says (encoding and mark), gives exactly those bytes again. False when a
// read fails; the text is then incomplete.
bool ReadSourceTextInPieces(SourceBytes& source, std::size_t size, const TXmlEncodingInfo& saveAs,
                            std::u16string& text, bool& encodesBackExactly);

}  // namespace quorin
