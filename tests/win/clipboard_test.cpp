// The copy commands and keys on the real windows, read back from the real clipboard, and hiding
// and showing grid columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/win/editing_support.h"
#include "tests/win/support/ClipboardText.h"
#include "tests/win/support/HeldKeys.h"
#include "viewer/win/Clipboard.h"
#include "viewer/win/Commands.h"

namespace quorin {
namespace {

using edittest::ColumnTexts;
using edittest::EditingViewer;
using edittest::Narrow;
using edittest::SelectRow;
using edittest::ShowNode;
using test::ClipboardText;
using test::HeldKeys;

// Cells holding a tab and a line break reach the clipboard as they are.
const char kRows[] =
    "<r>"
    "<i a=\"1\" b=\"pear\"/>"
    "<i a=\"2\" b=\"fig&#9;tab\"/>"
    "<i a=\"10\" b=\"plum&#10;line\"/>"
    "</r>";
constexpr int kACol = 0;
constexpr int kBCol = 1;

const char16_t kSentinel[] = u"<clipboard before>";

// Ctrl+C (with Shift when asked) pressed in the window that has the focus.
void PressCtrlC(bool shift = false) {
  HeldKeys keys(true, shift);
  SendMessageW(GetFocus(), WM_KEYDOWN, 'C', 0);
}

void SetSelected(TXmlViewer& v, int item, bool selected) {
  LVITEMW lv{};
  lv.stateMask = LVIS_SELECTED;
  lv.state = selected ? LVIS_SELECTED : 0;
  SendMessageW(v.FListWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv));
}

void SelectAllRows(TXmlViewer& v) { SetSelected(v, -1, true); }
void SelectNoRow(TXmlViewer& v) { SetSelected(v, -1, false); }

void WriteSetting(const wchar_t* key, const wchar_t* value) {
  WritePrivateProfileStringW(L"quorin", key, value, test::ProgramIniPath().c_str());
}

int ColumnWidth(const TXmlViewer& v, int col) {
  return static_cast<int>(SendMessageW(v.FListWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(col), 0));
}

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(v().FViewMode, u"TABLE");
    ASSERT_EQ(v().FCells.size(), 3u);
    ASSERT_EQ(v().FCells[0].size(), 2u);
    CopyTextToClipboard(kSentinel, v().FMainWnd);
    ASSERT_EQ(ClipboardText(), kSentinel);
    SetFocus(v().FListWnd);
  }
  TXmlViewer& v() { return *viewer_; }

  EditingViewer viewer_{kRows, false};
};

TEST_F(ClipboardTest, CtrlCCopiesTheCurrentCellOrTheColumnOfTheSelectedRows) {
  SelectRow(v(), 1);
  v().FCurCol = kBCol;
  PressCtrlC();
  EXPECT_EQ(ClipboardText(), u"fig\ttab");  // no line end

  // With "copy-column" on, the current column of every selected row, each with CR LF.
  WriteSetting(L"copy-column", L"1");
  PressCtrlC();
  EXPECT_EQ(ClipboardText(), u"fig\ttab\r\n");
  SelectAllRows(v());
  PressCtrlC();
  EXPECT_EQ(ClipboardText(), u"pear\r\nfig\ttab\r\nplum\nline\r\n");
  v().FCurCol = kACol;
  PressCtrlC();
  EXPECT_EQ(ClipboardText(), u"1\r\n2\r\n10\r\n");

  // Read at every press: off again, the current cell of the first selected row.
  WriteSetting(L"copy-column", L"0");
  PressCtrlC();
  EXPECT_EQ(ClipboardText(), u"1");

  // No current column: nothing either way.
  CopyTextToClipboard(kSentinel, v().FMainWnd);
  v().FCurCol = -1;
  PressCtrlC();
  WriteSetting(L"copy-column", L"1");
  PressCtrlC();
  EXPECT_EQ(ClipboardText(), kSentinel);
}

TEST_F(ClipboardTest, RowsAreJoinedByTheFirstCharacterOfTheDelimiter) {
  const struct Case {
    const wchar_t* setting;  // null: the key is not there
    const char16_t* expected;
  } cases[] = {
      {nullptr, u"1\tpear\r\n2\tfig\ttab\r\n10\tplum\nline\r\n"},
      {L";;", u"1;pear\r\n2;fig\ttab\r\n10;plum\nline\r\n"},
      {L"", u"1\tpear\r\n2\tfig\ttab\r\n10\tplum\nline\r\n"},
      {L"|", u"1|pear\r\n2|fig\ttab\r\n10|plum\nline\r\n"},
  };
  SelectAllRows(v());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting == nullptr ? "missing" : Narrow(std::u16string(reinterpret_cast<const char16_t*>(c.setting))));
    WriteSetting(L"column-delimiter", c.setting);
    PressCtrlC(true);
    EXPECT_EQ(ClipboardText(), c.expected) << Narrow(ClipboardText());
  }

  // A hidden column is copied like the others; the command copies the same as the key.
  ExecuteViewerCommand(v(), cmdHideColumn);  // the current column
  SelectNoRow(v());
  SetSelected(v(), 0, true);
  SetSelected(v(), 2, true);
  ExecuteViewerCommand(v(), cmdCopyRows);
  EXPECT_EQ(ClipboardText(), u"1|pear\r\n10|plum\nline\r\n");
}

TEST_F(ClipboardTest, CopyColumnTakesTheRowsShownInTheirOrder) {
  SetWindowTextW(v().FFilterEdits[kACol], L">1");
  v().ApplyFilter();
  ASSERT_EQ(v().FVisibleRows.size(), 2u);
  v().ToggleSortColumn(kACol);
  v().ToggleSortColumn(kACol);  // descending
  const std::vector<std::u16string> shown = ColumnTexts(v(), kBCol);
  ASSERT_EQ(shown, (std::vector<std::u16string>{u"plum\nline", u"fig\ttab"}));

  v().FCurCol = kBCol;
  SelectNoRow(v());  // the selection does not matter
  ExecuteViewerCommand(v(), cmdCopyColumn);
  EXPECT_EQ(ClipboardText(), u"plum\nline\r\nfig\ttab\r\n");

  // A filter that shows nothing leaves the clipboard as it was.
  CopyTextToClipboard(kSentinel, v().FMainWnd);
  SetWindowTextW(v().FFilterEdits[kACol], L">100");
  v().ApplyFilter();
  ASSERT_TRUE(v().FVisibleRows.empty());
  ExecuteViewerCommand(v(), cmdCopyColumn);
  EXPECT_EQ(ClipboardText(), kSentinel);
}

TEST_F(ClipboardTest, WithNoSelectedRowOnlyTheXPathIsCopied) {
  SelectNoRow(v());
  v().FCurCol = kACol;
  ExecuteViewerCommand(v(), cmdCopyCell);
  ExecuteViewerCommand(v(), cmdCopyRows);
  PressCtrlC();
  EXPECT_EQ(ClipboardText(), kSentinel);

  // "Copy XPath" in the list: the row's node, else the tree's selected node.
  ExecuteViewerCommand(v(), cmdCopyXPath);
  EXPECT_EQ(ClipboardText(), u"/r");
  SelectRow(v(), 2);
  ExecuteViewerCommand(v(), cmdCopyXPath);
  EXPECT_EQ(ClipboardText(), u"/r/i[3]");
  // From the tree (its menu gives it the focus; Ctrl+C there), the tree node's path.
  SetFocus(v().FTreeWnd);
  ExecuteViewerCommand(v(), cmdCopyXPath);
  EXPECT_EQ(ClipboardText(), u"/r");
  ShowNode(v(), v().FDoc->DocumentElement()->FirstChild()->NextSibling());
  SetFocus(v().FTreeWnd);
  PressCtrlC();
  EXPECT_EQ(ClipboardText(), u"/r/i[2]");
}

TEST_F(ClipboardTest, CopyInTheTextTabTakesTheRichEditSelection) {
  SelectRow(v(), 0);
  v().FCurCol = kBCol;
  SendMessageW(v().FTabWnd, TCM_SETCURSEL, 1, 0);
  NMHDR header{v().FTabWnd, static_cast<UINT_PTR>(kTabId), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(v().FMainWnd, WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&header));
  ASSERT_TRUE(IsWindowVisible(v().FTextWnd));
  SetFocus(v().FTextWnd);
  const std::u16string shown = edittest::WindowText(v().FTextWnd);
  const auto at = shown.find(u"pear");
  ASSERT_NE(at, std::u16string::npos) << Narrow(shown);
  // The rich edit counts a line break as one position; "<r>" is on the first line.
  SendMessageW(v().FTextWnd, EM_SETSEL, 1, 2);

  ExecuteViewerCommand(v(), cmdCopyCell);  // the rich edit menu's "Copy"
  EXPECT_EQ(ClipboardText(), u"r");
  SendMessageW(v().FTextWnd, EM_SETSEL, 0, 3);
  PressCtrlC();
  EXPECT_EQ(ClipboardText(), u"<r>");
}

TEST(Clipboard, TextReachesTheClipboardUnchanged) {
  EditingViewer viewer("<r/>", false);
  const std::u16string texts[] = {u"", u"a\tb\r\nc\n", u"\U0001F600 & <x>", std::u16string(100000, u'z')};
  for (const std::u16string& text : texts) {
    CopyTextToClipboard(text, viewer->FMainWnd);
    EXPECT_EQ(ClipboardText(), text);
  }
}

TEST_F(ClipboardTest, HiddenColumnsHaveWidthZeroUntilAllAreShownAgain) {
  ASSERT_GT(ColumnWidth(v(), kACol), 0);
  const int fittedA = ColumnWidth(v(), kACol);
  const int fittedB = ColumnWidth(v(), kBCol);

  v().HideColumn(-1);
  v().HideColumn(2);  // no such column
  EXPECT_EQ(ColumnWidth(v(), kACol), fittedA);
  EXPECT_EQ(ColumnWidth(v(), kBCol), fittedB);

  v().FCurCol = kBCol;
  ExecuteViewerCommand(v(), cmdHideColumn);
  EXPECT_EQ(ColumnWidth(v(), kBCol), 0);
  EXPECT_FALSE(IsWindowVisible(v().FFilterEdits[kBCol]));
  EXPECT_TRUE(IsWindowVisible(v().FFilterEdits[kACol]));
  // Fitting keeps a hidden column hidden.
  v().AutoSizeColumnsLocked();
  EXPECT_EQ(ColumnWidth(v(), kBCol), 0);
  v().FCurCol = kACol;
  ExecuteViewerCommand(v(), cmdHideColumn);
  EXPECT_EQ(ColumnWidth(v(), kACol), 0);
  EXPECT_FALSE(IsWindowVisible(v().FFilterEdits[kACol]));

  // Every column fitted again, a width the user dragged included; Ctrl+Space does the same.
  ExecuteViewerCommand(v(), cmdShowAllColumns);
  EXPECT_EQ(ColumnWidth(v(), kACol), fittedA);
  EXPECT_EQ(ColumnWidth(v(), kBCol), fittedB);
  EXPECT_TRUE(IsWindowVisible(v().FFilterEdits[kBCol]));
  SendMessageW(v().FListWnd, LVM_SETCOLUMNWIDTH, kBCol, 400);
  v().HideColumn(kACol);
  {
    HeldKeys keys(true, false);
    SendMessageW(v().FListWnd, WM_KEYDOWN, VK_SPACE, 0);
  }
  EXPECT_EQ(ColumnWidth(v(), kACol), fittedA);
  EXPECT_EQ(ColumnWidth(v(), kBCol), fittedB);
}

}  // namespace
}  // namespace quorin
