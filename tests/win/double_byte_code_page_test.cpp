// ANSI files in a double-byte code page (Shift-JIS, 932, which the test's environment selects): a
// file its code page gives back byte for byte edits as any other, one with an invalid byte pair is
// shown but stays read-only, since saving it would rewrite that pair far from the edit.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/win/editing_support.h"
#include "tests/win/support/HeldKeys.h"
#include "viewer/win/XmlFile.h"

namespace quorin {
namespace {

using edittest::EditCell;
using edittest::EditingViewer;
using edittest::EditStatus;
using edittest::ItemCount;
using edittest::RecordedFeedback;
using test::HeldKeys;

// "日本" in Shift-JIS, and a lead byte followed by a byte that cannot trail it.
const char kValidPair[] = "\x93\xFA\x96\x7B";
const char kInvalidPair[] = "\x81\x20";

std::u16string U16(const std::wstring& s) { return FromWide(s.c_str(), s.size()); }

// What loading learns of a file in the code page: saved back as ANSI, without a mark.
TXmlEncodingInfo AnsiRecord() {
  TXmlEncodingInfo info;
  info.Encoding = std::u16string(kEncodingAnsi);
  return info;
}

void PressCtrlE(TXmlViewer& v) {
  HeldKeys ctrl(true);
  v.HandleKeyDown('E');
}

class DoubleByteCodePage : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GetACP(), 932u) << "the test's environment selects the Japanese locale"; }
};

TEST_F(DoubleByteCodePage, AFileThatEncodesBackIsEdited) {
  RecordedFeedback feedback;
  const std::string file = std::string("<r><i a='") + kValidPair + "'/><i a='1'/></r>";
  EditingViewer viewer(file, false);
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FEncodingInfo.Encoding, u"ANSI");
  EXPECT_NE(v.FSource.find(u"\u65E5\u672C"), std::u16string::npos);
  EXPECT_FALSE(v.FReadOnly);
  PressCtrlE(v);
  ASSERT_TRUE(v.FEditMode);
  EditCell(v, 1, 0, u"2");
  EXPECT_TRUE(v.SaveFile());
  EXPECT_EQ(viewer.FileBytes(), std::string("<r><i a='") + kValidPair + "'/><i a='2'/></r>");
  EXPECT_TRUE(feedback.beeps.empty());
}

TEST_F(DoubleByteCodePage, AFileWithAnInvalidPairIsShownReadOnly) {
  RecordedFeedback feedback;
  const std::string file = std::string("<r><i a='") + kInvalidPair + "'/><i a='1'/></r>";
  EditingViewer viewer(file, false);
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FEncodingInfo.Encoding, u"ANSI");
  EXPECT_EQ(ItemCount(v), 2);
  EXPECT_TRUE(v.FReadOnly);
  PressCtrlE(v);
  EXPECT_FALSE(v.FEditMode);
  EXPECT_EQ(EditStatus(v), u" READ ONLY");
  EXPECT_EQ(feedback.beeps, std::vector<UINT>{MB_ICONWARNING});
  EXPECT_EQ(viewer.FileBytes(), file);
}

// Large files are compared with their text in pieces: characters of two bytes fall across the
// pieces' ends, and a single invalid pair at the very end is still found.
TEST_F(DoubleByteCodePage, LargeFilesAreComparedToTheLastByte) {
  std::string body;
  while (body.size() < (3u << 20)) body += std::string("<i>") + kValidPair + " x</i>\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool exact;
  };
  const Case cases[] = {
      {"valid pairs throughout", "<doc>" + body + "</doc>", true},
      {"an invalid pair at the end", "<doc>" + body + kInvalidPair + "</doc>", false},
      {"a lead byte cut off by the end", "<doc>" + body + "</doc>\x93", false},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = folder.File(L"large.xml");
    test::WriteFileBytes(path, c.bytes);
    std::u16string source;
    bool encodesBackExactly = !c.exact;
    EXPECT_TRUE(LoadSourceText(U16(path), 0, AnsiRecord(), source, encodesBackExactly));
    EXPECT_GT(source.size(), 2u << 20);
    EXPECT_EQ(encodesBackExactly, c.exact);
  }
}

}  // namespace
}  // namespace quorin
