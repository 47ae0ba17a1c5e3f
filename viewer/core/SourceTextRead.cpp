#include "viewer/core/SourceTextRead.h"

#include <algorithm>
#include <string_view>

#include "viewer/core/EncodeBackCheck.h"
#include "viewer/core/SourceTextDecoder.h"
#include "viewer/platform/AnsiCodePage.h"

namespace quorin {
namespace {

bool ReadFully(SourceBytes& source, char* into, std::size_t count) {
  for (std::size_t done = 0; done < count;) {
    const std::size_t got = source.Read(into + done, count - done);
    if (got == 0) return false;
    done += got;
  }
  return true;
}

// A file in the ANSI code page, read again from the start. A single-byte code page converts piece by
// piece; any other one needs the whole file at once, since a piece could end inside a character.
bool ReadAnsiSourceText(SourceBytes& source, std::size_t size, EncodeBackCheck& check, std::u16string& text) {
  text.clear();
  if (!source.Rewind()) return false;
  if (!AnsiCodePageIsSingleByte()) {
    std::string bytes(size, '\0');
    if (!ReadFully(source, bytes.data(), size)) return false;
    text = AnsiCodePageToUtf16(bytes);
    check.Compare(bytes, text);
    return true;
  }
  text.reserve(size);
  std::string piece(std::min(size, kSourceTextPiece), '\0');
  for (std::size_t done = 0; done < size;) {
    const std::size_t count = source.Read(piece.data(), std::min(size - done, piece.size()));
    if (count == 0) return false;
    const std::string_view bytes(piece.data(), count);
    const std::size_t from = text.size();
    text += AnsiCodePageToUtf16(bytes);
    check.Compare(bytes, std::u16string_view(text).substr(from));
    done += count;
  }
  return true;
}

}  // namespace

std::size_t MemorySourceBytes::Read(char* into, std::size_t most) {
  const std::size_t count = bytes_.copy(into, most, at_);
  at_ += count;
  return count;
}

bool ReadSourceTextInPieces(SourceBytes& source, std::size_t size, const TXmlEncodingInfo& saveAs,
                            std::u16string& text, bool& encodesBackExactly) {
  text.clear();
  encodesBackExactly = false;
  {
    SourceTextDecoder decoder(size);
    EncodeBackCheck check(saveAs);
    std::size_t checked = 0;  // units of the text already compared
    std::string piece(std::min(size, kSourceTextPiece), '\0');
    bool decodable = true;
    for (std::size_t done = 0; done < size && decodable;) {
      const std::size_t count = source.Read(piece.data(), std::min(size - done, piece.size()));
      if (count == 0) return false;
      const std::string_view bytes(piece.data(), count);
      decodable = decoder.Feed(bytes);
      if (decodable) {
        check.Compare(bytes, decoder.DecodedSoFar().substr(checked));
        checked = decoder.DecodedSoFar().size();
      }
      done += count;
    }
    if (decodable && decoder.Finish(text)) {
      check.Compare({}, std::u16string_view(text).substr(checked));
      encodesBackExactly = check.Finish();
      return true;
    }
  }  // the decoder's partial text is released before the file is read again
  EncodeBackCheck check(saveAs);
  if (!ReadAnsiSourceText(source, size, check, text)) return false;
  encodesBackExactly = check.Finish();
  return true;
}

}  // namespace quorin
