// Odd files opened in the real viewer and edited as a user does it: Ctrl+E, F2 on the first row's
// value, "9", Enter, Ctrl+S. Each file ends on its pinned road, and what reaches the disk is the
// file's own bytes with only that value replaced, or nothing at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/OddFiles.h"
#include "tests/win/editing_support.h"
#include "tests/win/support/HeldKeys.h"

namespace quorin {
namespace {

using edittest::EditingViewer;
using edittest::EditStatus;
using edittest::ItemText;
using edittest::PressKey;
using edittest::RecordedFeedback;
using edittest::SelectRow;
using oddfiles::OddFile;
using oddfiles::Road;
using test::HeldKeys;

constexpr char16_t kValueCaption[] = u"@a";

void PressWithCtrl(HWND wnd, UINT key) {
  HeldKeys ctrl(true);
  PressKey(wnd, key);
}

int ColumnCaptioned(TXmlViewer& v, std::u16string_view caption) {
  const HWND header = reinterpret_cast<HWND>(SendMessageW(v.FListWnd, LVM_GETHEADER, 0, 0));
  const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int col = 0; col < count; ++col) {
    std::u16string text;
    v.GetHeaderText(col, text);
    if (text == caption) return col;
  }
  return -1;
}

// F2 on the first row's value, "9" and Enter in the editor when one opens, then Ctrl+S; each key to
// the window that has the focus when it is pressed.
void EditFirstValueAndSave(TXmlViewer& v, int col) {
  SelectRow(v, 0);
  v.FCurCol = col;
  PressKey(v.FListWnd, VK_F2);
  if (v.FCellEditWnd != nullptr) {
    SetWindowTextW(v.FCellEditWnd, AsWide(std::u16string(oddfiles::kEditedValue)));
    PressKey(v.FCellEditWnd, VK_RETURN);
  }
  PressWithCtrl(GetFocus(), 'S');
}

void CheckOddFile(const OddFile& file) {
  const std::string bytes = file.Bytes();
  RecordedFeedback feedback;
  test::CapturedDebugLines log;
  EditingViewer viewer(bytes, false);
  if (file.road == Road::Declined) {
    EXPECT_EQ(viewer.get(), nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"quorin: Cannot parse XML"});
    EXPECT_EQ(viewer.FileBytes(), bytes);
    return;
  }
  ASSERT_NE(viewer.get(), nullptr) << "declined";
  TXmlViewer& v = *viewer;
  EXPECT_EQ(v.FEncodingInfo.Encoding, file.readAs);
  const int col = ColumnCaptioned(v, kValueCaption);
  ASSERT_GE(col, 0);
  ASSERT_EQ(ItemText(v, 0, col), oddfiles::kFirstValue);

  SetFocus(v.FListWnd);
  PressWithCtrl(v.FListWnd, 'E');
  if (file.road == Road::Refused) {
    EXPECT_FALSE(v.FEditMode);
    EXPECT_EQ(EditStatus(v), u" READ ONLY");
    EXPECT_EQ(feedback.beeps, std::vector<UINT>{MB_ICONWARNING});
    EditFirstValueAndSave(v, col);
    EXPECT_EQ(v.FCellEditWnd, nullptr);
    EXPECT_EQ(ItemText(v, 0, col), oddfiles::kFirstValue);
    EXPECT_EQ(viewer.FileBytes(), bytes);
  } else {
    EXPECT_TRUE(v.FEditMode);
    EditFirstValueAndSave(v, col);
    EXPECT_TRUE(feedback.beeps.empty());
    EXPECT_FALSE(v.FModified) << "not saved";
    EXPECT_EQ(ItemText(v, 0, col), oddfiles::kEditedValue);
    EXPECT_EQ(viewer.FileBytes(), file.EditedBytes());
  }
}

TEST(OddFiles, EachTakesItsRoadAndASaveChangesOnlyTheValue) {
  // The files' high bytes are written for windows-1252.
  ASSERT_EQ(GetACP(), 1252u);
  for (const OddFile& file : oddfiles::OddFiles()) {
    SCOPED_TRACE(file.name);
    CheckOddFile(file);
  }
}

// The reader's UTF-8 copy of a UTF-16 file is made in blocks of 4096 units. An unpaired high
// surrogate as a block's last unit, followed by a pair, is one U+FFFD and then the pair's character.
TEST(OddFiles, AnUnpairedHighSurrogateBeforeAPairAtABlockEndShowsAsItStands) {
  const std::u16string head = u"<r><i a=\"1\"/><i a=\"";
  const std::u16string fill(4095 - head.size(), u'x');
  const std::u16string file = head + fill + u"\xD800\xD800\xDC00\"/></r>";
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : file) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  EditingViewer viewer(bytes, false);
  ASSERT_NE(viewer.get(), nullptr) << "declined";
  TXmlViewer& v = *viewer;
  const int col = ColumnCaptioned(v, kValueCaption);
  ASSERT_GE(col, 0);
  ASSERT_EQ(v.FVisibleRows.size(), 2u);
  const std::u16string& value = v.FCells[v.FVisibleRows[1]][col];
  EXPECT_EQ(value.substr(0, fill.size()), fill);
  EXPECT_EQ(value.substr(fill.size()), u"\uFFFD\U00010000");
}

}  // namespace
}  // namespace quorin
