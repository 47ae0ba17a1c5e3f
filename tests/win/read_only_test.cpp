// A file whose text would not encode back to its own bytes is shown as usual, but edit mode is
// refused, so that nothing is ever written to it; files that do encode back edit as before.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/win/editing_support.h"
#include "tests/win/support/HeldKeys.h"

namespace quorin {
namespace {

using edittest::EditingViewer;
using edittest::EditStatus;
using edittest::ItemCount;
using edittest::RecordedFeedback;
using edittest::SendCommand;
using test::HeldKeys;

const char kAnsiRows[] = "<r><i a='caf\xE9'/><i a='\x80'/></r>";

// Every byte from 0x80 up, in attribute values: text that a Western code page holds exactly.
std::string WesternFileWithEveryHighByte() {
  std::string file = "<r>";
  for (int b = 0x80; b < 0x100; ++b) file += "<i a='" + std::string(1, static_cast<char>(b)) + "'/>";
  return file + "</r>";
}

void PressWithCtrl(TXmlViewer& v, UINT key) {
  HeldKeys ctrl(true);
  v.HandleKeyDown(key);
}

TEST(ReadOnlyFile, EditModeIsRefusedWithAWarning) {
  struct Case {
    const char* name;
    void (*toggle)(TXmlViewer&);
  } cases[] = {
      {"Ctrl+E", [](TXmlViewer& v) { PressWithCtrl(v, 'E'); }},
      {"Ctrl+R", [](TXmlViewer& v) { PressWithCtrl(v, 'R'); }},
      {"the edit mode command", [](TXmlViewer& v) { SendCommand(v, cmdEditMode); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedFeedback feedback;
    EditingViewer viewer(kAnsiRows, false);
    TXmlViewer& v = *viewer;
    ASSERT_EQ(v.FEncodingInfo.Encoding, u"ANSI");
    // The test's code page gives every byte back; loading sets this for one that does not.
    v.FReadOnly = true;
    c.toggle(v);
    EXPECT_FALSE(v.FEditMode);
    EXPECT_EQ(EditStatus(v), u" READ ONLY");
    EXPECT_EQ(feedback.beeps, std::vector<UINT>{MB_ICONWARNING});
    // Shown as usual, and nothing reaches the file.
    EXPECT_EQ(ItemCount(v), 2);
    v.BeginCellEdit(0, 0);
    EXPECT_EQ(v.FCellEditWnd, nullptr);
    EXPECT_TRUE(v.SaveFile());
    EXPECT_EQ(EditStatus(v), u" NO CHANGES");
    EXPECT_EQ(viewer.FileBytes(), kAnsiRows);
  }
}

// Two rows of a UTF-16 file, "<r><i a='1'/><i a='2'>VALUE</i></r>", with the value's code units as given.
std::string Utf16Rows(bool littleEndian, std::initializer_list<char16_t> value) {
  std::u16string text = u"<r><i a='1'/><i a='2'>";
  text += value;
  text += u"</i></r>";
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

TEST(ReadOnlyFile, AnOddLastUtf16ByteKeepsTheFileFromEdits) {
  for (bool littleEndian : {true, false}) {
    SCOPED_TRACE(littleEndian ? "UTF-16LE" : "UTF-16BE");
    const std::string file = Utf16Rows(littleEndian, {u'v'}) + "x";
    RecordedFeedback feedback;
    EditingViewer viewer(file, false);
    TXmlViewer& v = *viewer;
    ASSERT_NE(viewer.get(), nullptr) << "the file is still shown";
    EXPECT_TRUE(v.FReadOnly);
    EXPECT_EQ(ItemCount(v), 2);
    PressWithCtrl(v, 'E');
    EXPECT_FALSE(v.FEditMode);
    EXPECT_EQ(EditStatus(v), u" READ ONLY");
    EXPECT_EQ(feedback.beeps, std::vector<UINT>{MB_ICONWARNING});
    PressWithCtrl(v, 'S');
    EXPECT_EQ(viewer.FileBytes(), file) << "the byte a save would drop is still there";
  }
}

TEST(ReadOnlyFile, FilesThatEncodeBackEnterEditMode) {
  std::vector<std::string> files = {"<r><i a='caf\xC3\xA9'/></r>", "\xEF\xBB\xBF<r/>",
                                    // The source text keeps unpaired surrogates as they stand.
                                    Utf16Rows(true, {u'\xD800', u'v'}), Utf16Rows(false, {u'v', u'\xDC00'})};
  if (GetACP() == 1252) files.push_back(WesternFileWithEveryHighByte());
  for (const std::string& file : files) {
    SCOPED_TRACE(testing::PrintToString(file.substr(0, 24)));
    RecordedFeedback feedback;
    EditingViewer viewer(file, false);
    TXmlViewer& v = *viewer;
    EXPECT_FALSE(v.FReadOnly);
    PressWithCtrl(v, 'E');
    EXPECT_TRUE(v.FEditMode);
    EXPECT_EQ(EditStatus(v), u" EDIT MODE");
    EXPECT_TRUE(feedback.beeps.empty());
  }
}

}  // namespace
}  // namespace quorin
