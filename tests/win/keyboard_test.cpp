// The viewer's keys on the real windows: its own key commands, the arrow keys in the grid, Ctrl+Tab
// between the tree and the data pane, and the keys handed back to the host's viewer window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/win/editing_support.h"
#include "tests/win/support/ClipboardText.h"
#include "tests/win/support/HeldKeys.h"

namespace quorin {
namespace {

using edittest::ColumnTexts;
using edittest::EditingViewer;
using edittest::PressKey;
using edittest::RecordedFeedback;
using edittest::SelectRow;
using edittest::WindowText;
using test::ClipboardText;
using test::HeldKeys;

// Three rows whose ids are out of order, so that a sort by the first column shows.
const char kRows[] =
    "<list>\n"
    "  <row id=\"3\" kind=\"a\"><name>pear</name></row>\n"
    "  <row id=\"10\" kind=\"b\"><name>fig</name></row>\n"
    "  <row id=\"2\" kind=\"c\"><name>plum</name><note><![CDATA[n]]></note></row>\n"
    "</list>\n";
constexpr int kColumns = 4;  // id, kind, name, note

bool PressWith(TXmlViewer& v, UINT key, bool ctrl, bool shift = false) {
  HeldKeys held(ctrl, shift);
  return v.HandleKeyDown(key);
}

bool IsRowSelected(const TXmlViewer& v, int row) {
  return SendMessageW(v.FListWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0;
}

// The user's own release of a key that was forwarded as a key-down only.
void ReleaseKey(UINT key) {
  keybd_event(static_cast<BYTE>(key), static_cast<BYTE>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)),
              KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
  test::PumpMessages();
}

TEST(Keys, CtrlDigitsSortByColumnOrFallThrough) {
  EditingViewer viewer(kRows, false);
  TXmlViewer& v = *viewer;
  ASSERT_EQ(ColumnTexts(v, 0), (std::vector<std::u16string>{u"3", u"10", u"2"}));

  // A column that does not exist: nothing sorts, and the key is neither taken nor forwarded.
  EXPECT_FALSE(PressWith(v, '5', true));
  v.FCurCol = -1;
  EXPECT_FALSE(PressWith(v, '0', true));
  EXPECT_EQ(ColumnTexts(v, 0), (std::vector<std::u16string>{u"3", u"10", u"2"}));

  EXPECT_TRUE(PressWith(v, '1', true));
  EXPECT_EQ(ColumnTexts(v, 0), (std::vector<std::u16string>{u"2", u"3", u"10"}));
  v.FCurCol = 2;  // Ctrl+0 sorts by the current column
  EXPECT_TRUE(PressWith(v, '0', true));
  EXPECT_EQ(ColumnTexts(v, 2), (std::vector<std::u16string>{u"fig", u"pear", u"plum"}));
}

TEST(Keys, DisabledNumberKeysStayWithTheControls) {
  EditingViewer viewer(kRows, false, "disable-num-keys=1\r\n");
  TXmlViewer& v = *viewer;
  SetFocus(v.FTreeWnd);
  EXPECT_FALSE(PressWith(v, '1', true));
  EXPECT_EQ(ColumnTexts(v, 0), (std::vector<std::u16string>{u"3", u"10", u"2"}));
  EXPECT_FALSE(PressWith(v, '1', false));
  EXPECT_EQ(GetFocus(), v.FTreeWnd);
}

TEST(Keys, TheHostsKeysAreForwardedToItsWindow) {
  struct Case {
    UINT key;
    const char* ini;
    bool forwarded;
  } cases[] = {
      {'1', "", true},        {'8', "", true},          {'9', "", false},
      {'0', "", false},       {'N', "", true},          {'P', "", true},
      {'N', "disable-np-keys=1\r\n", false},
      {'Q', "", false},       {'Q', "exit-by-q=1\r\n", true},
      {VK_ESCAPE, "", true},  {VK_F3, "", true},        {VK_F5, "", true},
      {VK_F7, "", true},      {VK_F11, "", true},       {'X', "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " " << c.ini);
    EditingViewer viewer(kRows, false, c.ini);
    TXmlViewer& v = *viewer;
    for (HWND from : {v.FTreeWnd, v.FListWnd}) {
      SetFocus(from);
      EXPECT_EQ(PressWith(v, c.key, false), c.forwarded);
      EXPECT_EQ(GetFocus(), c.forwarded ? GetParent(v.FMainWnd) : from);
      if (c.forwarded) ReleaseKey(c.key);
    }
  }
}

TEST(Keys, CtrlFIsForwardedOnlyWithCtrl) {
  EditingViewer viewer(kRows, false);
  TXmlViewer& v = *viewer;
  SetFocus(v.FListWnd);
  EXPECT_FALSE(PressWith(v, 'F', false));
  EXPECT_TRUE(PressWith(v, 'F', true));
  EXPECT_EQ(GetFocus(), GetParent(v.FMainWnd));
  ReleaseKey('F');
}

TEST(Keys, ArrowsMoveTheCurrentCell) {
  EditingViewer viewer(kRows, false);
  TXmlViewer& v = *viewer;
  SetFocus(v.FListWnd);
  SelectRow(v, 0);
  v.FCurCol = 0;

  EXPECT_TRUE(PressWith(v, VK_UP, false));  // at the edge: stays, still taken
  EXPECT_EQ(v.FCurRow, 0);
  EXPECT_TRUE(PressWith(v, VK_RIGHT, false));
  EXPECT_EQ(v.FCurCol, 1);
  EXPECT_TRUE(PressWith(v, VK_RIGHT, true));
  EXPECT_EQ(v.FCurCol, kColumns - 1);
  EXPECT_TRUE(PressWith(v, VK_RIGHT, false));
  EXPECT_EQ(v.FCurCol, kColumns - 1);
  EXPECT_TRUE(PressWith(v, VK_DOWN, true));
  EXPECT_EQ(v.FCurRow, 2);
  EXPECT_TRUE(PressWith(v, VK_LEFT, true));
  EXPECT_EQ(v.FCurCol, 0);
  EXPECT_EQ(edittest::StatusText(v, 4), u" 3:1");

  // A current cell out of range starts from the selected row; a column past the end from the last.
  SelectRow(v, 1);
  v.FCurRow = 7;
  v.FCurCol = 9;
  EXPECT_TRUE(PressWith(v, VK_UP, false));
  EXPECT_EQ(v.FCurRow, 0);
  EXPECT_EQ(v.FCurCol, kColumns - 1);
}

TEST(Keys, ArrowsKeepTheOtherSelectedRows) {
  EditingViewer viewer(kRows, false);
  TXmlViewer& v = *viewer;
  SetFocus(v.FListWnd);
  SelectRow(v, 2);
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  item.state = LVIS_SELECTED;
  SendMessageW(v.FListWnd, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
  v.FCurRow = 0;

  EXPECT_TRUE(PressWith(v, VK_DOWN, false));
  EXPECT_EQ(v.FCurRow, 1);
  EXPECT_FALSE(IsRowSelected(v, 0));
  EXPECT_TRUE(IsRowSelected(v, 1));
  EXPECT_TRUE(IsRowSelected(v, 2));
}

TEST(Keys, F2AndEnterOpenTheEditorOnlyInTheListAndInEditMode) {
  RecordedFeedback feedback;
  for (UINT key : {static_cast<UINT>(VK_F2), static_cast<UINT>(VK_RETURN)}) {
    SCOPED_TRACE(key);
    EditingViewer viewer(kRows, false);
    TXmlViewer& v = *viewer;
    SetFocus(v.FListWnd);
    v.FCurRow = 0;
    v.FCurCol = 2;
    EXPECT_TRUE(PressWith(v, key, false));  // taken, but nothing opens outside edit mode
    EXPECT_EQ(v.FCellEditWnd, nullptr);

    SetFocus(v.FTreeWnd);
    EXPECT_FALSE(PressWith(v, key, false));  // the tree's own key

    v.FEditMode = true;
    SetFocus(v.FListWnd);
    EXPECT_TRUE(PressWith(v, key, false));
    ASSERT_NE(v.FCellEditWnd, nullptr);
    EXPECT_EQ(WindowText(v.FCellEditWnd), u"pear");
    PressKey(v.FCellEditWnd, VK_ESCAPE);
  }
}

TEST(Keys, CtrlTabMovesTheFocusBetweenTreeAndData) {
  RecordedFeedback feedback;
  EditingViewer viewer(kRows);
  TXmlViewer& v = *viewer;
  SetFocus(v.FTreeWnd);
  EXPECT_TRUE(PressWith(v, VK_TAB, true));
  EXPECT_EQ(GetFocus(), v.FListWnd);
  EXPECT_TRUE(PressWith(v, VK_TAB, true));
  EXPECT_EQ(GetFocus(), v.FTreeWnd);

  SendMessageW(v.FTabWnd, TCM_SETCURSEL, 1, 0);
  EXPECT_TRUE(PressWith(v, VK_TAB, true));
  EXPECT_EQ(GetFocus(), v.FTextWnd);
  SendMessageW(v.FTabWnd, TCM_SETCURSEL, 0, 0);

  // From a filter edit, and from the open cell editor, whose value is committed on the way.
  ASSERT_FALSE(v.FFilterEdits.empty());
  ASSERT_TRUE(IsWindow(v.FFilterEdits[0]));
  SetFocus(v.FFilterEdits[0]);
  {
    HeldKeys ctrl(true);
    PressKey(v.FFilterEdits[0], VK_TAB);
  }
  EXPECT_EQ(GetFocus(), v.FTreeWnd);

  v.BeginCellEdit(0, 2);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  SetWindowTextW(v.FCellEditWnd, L"quince");
  {
    HeldKeys ctrl(true);
    PressKey(v.FCellEditWnd, VK_TAB);
  }
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_EQ(GetFocus(), v.FTreeWnd);
  EXPECT_NE(v.FSource.find(u"<name>quince</name>"), std::u16string::npos);
}

TEST(Keys, CtrlETurnsEditModeOverEvenWhenTheEditorStaysOpen) {
  RecordedFeedback feedback;
  EditingViewer viewer(kRows);
  TXmlViewer& v = *viewer;
  v.BeginCellEdit(2, 3);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  SetWindowTextW(v.FCellEditWnd, L"a]]>b");  // a CDATA section cannot hold it: refused
  EXPECT_TRUE(PressWith(v, 'E', true));
  EXPECT_FALSE(v.FEditMode);
  EXPECT_NE(v.FCellEditWnd, nullptr);
  PressKey(v.FCellEditWnd, VK_ESCAPE);

  EXPECT_TRUE(PressWith(v, 'R', true));
  EXPECT_TRUE(v.FEditMode);
  EXPECT_EQ(edittest::EditStatus(v), u" EDIT MODE");
}

// Every window that hands its keys to the viewer: the main window, the tree, the tab control, the
// list and the rich edit.
TEST(Keys, EveryCallingWindowHandsItsKeysOver) {
  EditingViewer viewer(kRows, false);
  TXmlViewer& v = *viewer;
  bool mode = v.FEditMode;
  for (HWND wnd : {v.FMainWnd, v.FTreeWnd, v.FTabWnd, v.FListWnd, v.FTextWnd}) {
    SCOPED_TRACE(test::WindowClass(wnd).c_str());
    {
      HeldKeys ctrl(true);
      PressKey(wnd, 'E');
    }
    mode = !mode;
    EXPECT_EQ(v.FEditMode, mode);
  }
  // Arrows sent to the list move the viewer's current cell, not the list's own focus.
  SetFocus(v.FListWnd);
  SelectRow(v, 0);
  PressKey(v.FListWnd, VK_DOWN);
  EXPECT_EQ(v.FCurRow, 1);
}

TEST(Keys, ZoomAndCopies) {
  EditingViewer viewer(kRows, false);
  TXmlViewer& v = *viewer;
  const int size = v.FFontSize;
  EXPECT_TRUE(PressWith(v, VK_ADD, true));
  EXPECT_EQ(v.FFontSize, size - 1);
  EXPECT_TRUE(PressWith(v, VK_SUBTRACT, true));
  EXPECT_EQ(v.FFontSize, size);

  // Ctrl+Shift+C in the rich edit copies the grid's selected rows, not the text selection.
  SelectRow(v, 1);
  SendMessageW(v.FTabWnd, TCM_SETCURSEL, 1, 0);
  SetFocus(v.FTextWnd);
  SendMessageW(v.FTextWnd, EM_SETSEL, 0, -1);
  EXPECT_TRUE(PressWith(v, 'C', true, true));
  const std::u16string copied = ClipboardText();
  EXPECT_NE(copied.find(u"fig"), std::u16string::npos) << edittest::Narrow(copied);
  EXPECT_EQ(copied.find(u"<list>"), std::u16string::npos) << edittest::Narrow(copied);

  // In the tree, Ctrl+C copies the selected node's path.
  SetFocus(v.FTreeWnd);
  EXPECT_TRUE(PressWith(v, 'C', true));
  EXPECT_EQ(ClipboardText().find(u"/list"), 0u) << edittest::Narrow(ClipboardText());
}

}  // namespace
}  // namespace quorin
