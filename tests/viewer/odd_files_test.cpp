// Odd files opened, edited and saved as the viewer does it, through the portable steps: each ends
// on its pinned road, and a save changes no byte but those of the edited value.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/viewer/OddFiles.h"
#include "viewer/core/EditDocument.h"
#include "viewer/core/SourceTextRead.h"
#include "viewer/core/XmlEncoding.h"
#include "viewer/core/XmlLoad.h"
#include "xml/Dom.h"
#include "xmlsource/XmlLossless.h"
#include "xmlsource/XmlSource.h"

namespace quorin {
namespace {

using oddfiles::OddFile;
using oddfiles::Road;

struct OpenedFile {
  std::unique_ptr<xml::Document> doc;
  TXmlEncodingInfo info;
  std::u16string source;
  bool encodesBackExactly = false;
};

// The viewer's two reads: the parse, then the source text with its check against the bytes.
bool OpenAsTheViewerDoes(const std::string& bytes, OpenedFile& opened) {
  std::string parsedText;
  if (!ParseXmlFileBytes(bytes, opened.info, opened.doc, &parsedText)) return false;
  MemorySourceBytes source(bytes);
  if (!ReadSourceTextInPieces(source, bytes.size(), opened.info, opened.source, opened.encodesBackExactly)) {
    opened.encodesBackExactly = false;
  }
  return true;
}

xml::Node* FirstRowValue(const xml::Document& doc) {
  xml::Node* root = doc.DocumentElement();
  if (root == nullptr) return nullptr;
  for (xml::Node* n = root->FirstChild(); n != nullptr; n = n->NextSibling()) {
    if (n->Type() == xml::NodeType::Element && n->Name() == u"i") return n->Attribute(u"a");
  }
  return nullptr;
}

Road RoadOf(bool parsed, bool encodesBackExactly) {
  if (!parsed) return Road::Declined;
  return encodesBackExactly ? Road::SavedExactly : Road::Refused;
}

void ExpectEditSavesOnlyTheValue(OpenedFile& opened, const OddFile& file) {
  xml::Node* value = FirstRowValue(*opened.doc);
  ASSERT_NE(value, nullptr);
  ASSERT_EQ(value->Value(), oddfiles::kFirstValue);
  const TXmlCellRef ref = MakeCellRef(value);
  TXmlNodeSpans spans;
  BuildCellValueSpans(opened.source, opened.doc.get(), ref, spans);
  ASSERT_EQ(CommitValueInStep(opened.source, spans, ref, oddfiles::kEditedValue), TValueCommit::Written);

  std::string saved;
  ASSERT_TRUE(EncodeTextForSave(opened.source, opened.info, saved));
  EXPECT_EQ(saved, file.EditedBytes());

  // What was saved opens again, with the new value.
  OpenedFile reopened;
  ASSERT_TRUE(OpenAsTheViewerDoes(saved, reopened));
  EXPECT_TRUE(reopened.encodesBackExactly);
  ASSERT_NE(FirstRowValue(*reopened.doc), nullptr);
  EXPECT_EQ(FirstRowValue(*reopened.doc)->Value(), oddfiles::kEditedValue);
}

void CheckOddFile(const OddFile& file) {
  const std::string bytes = file.Bytes();
  OpenedFile opened;
  const bool parsed = OpenAsTheViewerDoes(bytes, opened);
  EXPECT_EQ(opened.info.Encoding, file.readAs);
  EXPECT_EQ(opened.info.HasBom, oddfiles::HasMark(file.form));
  ASSERT_EQ(RoadOf(parsed, opened.encodesBackExactly), file.road)
      << "took the road \"" << oddfiles::RoadName(RoadOf(parsed, opened.encodesBackExactly)) << "\"";

  if (file.road == Road::Refused) {
    // The reason: saved unchanged, the text would not give the file's bytes.
    std::string saved;
    EXPECT_FALSE(EncodeTextForSave(opened.source, opened.info, saved) && saved == bytes);
  } else if (file.road == Road::SavedExactly) {
    ExpectEditSavesOnlyTheValue(opened, file);
  }
}

TEST(OddFiles, EachTakesItsRoadAndASaveChangesOnlyTheValue) {
  for (const OddFile& file : oddfiles::OddFiles()) {
    SCOPED_TRACE(file.name);
    CheckOddFile(file);
  }
}

// Pieces of one byte at a time cut every sequence, mark and code unit apart: the check still comes
// to the same answer as over the whole file.
TEST(OddFiles, TheCheckAgreesWhenTheFileComesInSingleBytes) {
  class OneByteAtATime final : public SourceBytes {
   public:
    explicit OneByteAtATime(std::string_view bytes) : whole_(bytes) {}
    std::size_t Read(char* into, std::size_t most) override { return whole_.Read(into, std::min<std::size_t>(most, 1)); }
    bool Rewind() override { return whole_.Rewind(); }

   private:
    MemorySourceBytes whole_;
  };
  for (const OddFile& file : oddfiles::OddFiles()) {
    if (file.road == Road::Declined) continue;
    SCOPED_TRACE(file.name);
    const std::string bytes = file.Bytes();
    OpenedFile whole;
    ASSERT_TRUE(OpenAsTheViewerDoes(bytes, whole));
    OneByteAtATime source(bytes);
    std::u16string text;
    bool exact = !whole.encodesBackExactly;
    ASSERT_TRUE(ReadSourceTextInPieces(source, bytes.size(), whole.info, text, exact));
    EXPECT_EQ(exact, whole.encodesBackExactly);
    EXPECT_EQ(text, whole.source);
  }
}

}  // namespace
}  // namespace quorin
