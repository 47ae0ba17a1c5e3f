// The source text decoded from pieces of a file, compared with the whole file decoded at once, over
// generated files and ways of cutting them: UTF-8 with and without its mark (valid, malformed and
// long runs without ASCII), UTF-16 (unpaired surrogates and odd bytes included), and files that prove
// to be in the ANSI code page (the Windows-1252 stand-in of viewer/platform), which the viewer then
// reads again as ANSI. The check that the text encodes back answers in pieces as a save would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "viewer/core/SourceTextDecoder.h"
#include "viewer/core/SourceTextRead.h"
#include "viewer/core/XmlEncoding.h"
#include "viewer/core/XmlLoad.h"
#include "viewer/platform/AnsiCodePage.h"

namespace quorin {
namespace {

// A small deterministic generator, so that a failure can be run again.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::size_t Below(std::size_t n) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((state_ >> 33) % n);
  }

 private:
  std::uint64_t state_;
};

// How a file is cut into pieces: every piece `size` bytes, or (size 0) random sizes of 1 to 9.
std::vector<std::size_t> Schedule(std::size_t fileSize, std::size_t size, Random& random) {
  std::vector<std::size_t> pieces;
  for (std::size_t at = 0; at < fileSize;) {
    const std::size_t piece = std::min(fileSize - at, size != 0 ? size : 1 + random.Below(9));
    pieces.push_back(piece);
    at += piece;
  }
  return pieces;
}

struct Read {
  bool asAnsi = false;  // the decoder asked for the file to be read again as ANSI
  std::u16string text;
};

// The source text as the viewer reads it: pieces through the decoder, and when the decoder finds
// the file is no UTF-8, the whole file again in the ANSI code page.
Read ReadInPieces(const std::string& file, const std::vector<std::size_t>& pieces) {
  Read read;
  SourceTextDecoder decoder(file.size());
  std::size_t at = 0;
  bool decodable = true;
  for (std::size_t piece : pieces) {
    decodable = decoder.Feed(std::string_view(file).substr(at, piece));
    at += piece;
    if (!decodable) break;
  }
  if (decodable && decoder.Finish(read.text)) return read;
  read.asAnsi = true;
  read.text = AnsiCodePageToUtf16(file);
  return read;
}

// A file that hands out its bytes in the pieces of a schedule, however many are asked for.
class ScheduledBytes final : public SourceBytes {
 public:
  ScheduledBytes(const std::string& file, std::vector<std::size_t> pieces) : file_(file), pieces_(std::move(pieces)) {}
  std::size_t Read(char* into, std::size_t most) override {
    const std::size_t wanted = next_ < pieces_.size() ? pieces_[next_++] : most;
    const std::size_t count = file_.copy(into, std::min(wanted, most), at_);
    at_ += count;
    return count;
  }
  bool Rewind() override {
    at_ = 0;
    return true;
  }

 private:
  const std::string& file_;
  std::vector<std::size_t> pieces_;
  std::size_t next_ = 0;
  std::size_t at_ = 0;
};

// The decoder in pieces gives the whole file's text, and the reader, with the check that the text
// encodes back, gives the same text and the answer a save of it would give.
void ExpectSameAsWhole(const std::string& file, Random& random) {
  TXmlEncodingInfo info;
  std::string utf8;
  DetectEncodingAndDecode(file, info, utf8);
  const std::u16string whole = DecodeSourceText(file);
  std::string saved;
  const bool savesExactly = EncodeTextForSave(whole, info, saved) && saved == file;
  for (std::size_t size : {0, 0, 1, 2, 3, 4, 5, 7, 64}) {
    const std::vector<std::size_t> pieces = Schedule(file.size(), size, random);
    const Read read = ReadInPieces(file, pieces);
    ScheduledBytes bytes(file, pieces);
    std::u16string text;
    bool encodesBackExactly = !savesExactly;
    const bool readAll = ReadSourceTextInPieces(bytes, file.size(), info, text, encodesBackExactly);
    if (read.asAnsi != (info.Encoding == u"ANSI") || read.text != whole || !readAll || text != whole ||
        encodesBackExactly != savesExactly) {
      ADD_FAILURE() << "file " << testing::PrintToString(file) << " in pieces "
                    << testing::PrintToString(pieces) << (read.asAnsi ? " read as ANSI" : "")
                    << (encodesBackExactly ? " said to encode back" : " said not to encode back");
      return;
    }
  }
}

// Bytes that matter to UTF-8: ASCII (the empty text stands for a NUL byte), continuation bytes,
// lead bytes of every length (at the edges of their ranges), bytes that can never lead, and whole
// characters.
const char* const kFragments[] = {
    "<", "a", " ", "\n", "",
    "\x80", "\x9F", "\xA0", "\xBF",
    "\xC2", "\xC3", "\xDF", "\xE0", "\xE4", "\xED", "\xEF", "\xF0", "\xF4",
    "\xC0", "\xC1", "\xF5", "\xF8", "\xFF",
    "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xC0\xAF",
};
const char* const kCharacters[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xE6\x96\x87", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"};

std::string Fragment(const char* fragment) { return *fragment == '\0' ? std::string(1, '\0') : fragment; }

TEST(SourceTextDecoder, GeneratedFilesDecodeInPiecesAsWhole) {
  Random random(12);
  const std::string marks[] = {"", "\xEF\xBB\xBF", "<"};
  for (int n = 0; n < 600; ++n) {
    std::string file = marks[n % 3];
    const std::size_t length = random.Below(40);
    for (std::size_t i = 0; i < length; ++i) {
      // Half the files hold whole characters only, so that many are valid UTF-8.
      file += n % 2 == 0 ? Fragment(kFragments[random.Below(std::size(kFragments))])
                         : std::string(kCharacters[random.Below(std::size(kCharacters))]);
    }
    ExpectSameAsWhole(file, random);
  }
}

TEST(SourceTextDecoder, LongRunsWithoutAsciiDecodeInPiecesAsWhole) {
  Random random(7);
  std::string cjk;
  for (int i = 0; i < 20000; ++i) cjk += kCharacters[1 + random.Below(std::size(kCharacters) - 1)];
  const std::string files[] = {
      "<t>" + cjk + "</t>",
      "\xEF\xBB\xBF" + cjk,
      cjk + "\xE9",                                           // ANSI, found at the very end
      "\xEF\xBB\xBF" + std::string(5000, '\x80') + cjk,       // continuation bytes only, behind a mark
      "\xEF\xBB\xBF" + cjk.substr(1) + std::string(3, '\xF0'),  // malformed at both ends
  };
  for (const std::string& file : files) {
    TXmlEncodingInfo info;
    std::string utf8;
    DetectEncodingAndDecode(file, info, utf8);
    const std::u16string whole = DecodeSourceText(file);
    for (std::size_t size : {1, 3, 4, 1000, 65536}) {
      SCOPED_TRACE(size);
      const Read read = ReadInPieces(file, Schedule(file.size(), size, random));
      EXPECT_EQ(read.asAnsi, info.Encoding == u"ANSI");
      EXPECT_TRUE(read.text == whole);
    }
  }
}

TEST(SourceTextDecoder, Utf16FilesDecodeInPiecesAsWhole) {
  Random random(3);
  const std::string marks[] = {"\xFF\xFE", "\xFE\xFF", std::string("<\0", 2), std::string("\0<", 2)};
  for (int n = 0; n < 200; ++n) {
    std::string file = marks[n % 4];
    const std::size_t length = random.Below(30);
    for (std::size_t i = 0; i < length; ++i) file += static_cast<char>(random.Below(256));
    ExpectSameAsWhole(file, random);
  }
}

}  // namespace
}  // namespace quorin
