// The subclass procedures of the viewer's controls on a real viewer: the tab control's forwarding,
// colours and routed commands, the status bar's background, left clicks in the grid, the filter
// edits' own keys, and the filter edits following the columns.
#include <gtest/gtest.h>

#include <richedit.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/win/support/MemoryCanvas.h"
#include "tests/win/support/viewer_TestViewer.h"
#include "viewer/win/Viewer.h"

namespace quorin {
namespace {

using test::CellRect;
using test::MemoryCanvas;
using test::ProgramIni;
using test::SelectedItems;
using test::TestViewer;

LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

void SelectItem(HWND list, int item) {
  LVITEMW lv{};
  lv.stateMask = LVIS_SELECTED;
  lv.state = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&lv));
}

// True when the main window's timer was running (it is stopped here).
bool TimerWasRunning(HWND main, UINT_PTR id) { return KillTimer(main, id) != FALSE; }

class ViewerSubclassTest : public ::testing::Test {
 protected:
  ProgramIni ini_;
  TestViewer viewer_{test::ViewerFixture(L"catalog.xml")};
  TXmlViewer& v() { return *viewer_.get(); }
  HWND Main() const { return viewer_.Window(); }
};

TEST_F(ViewerSubclassTest, TabControlForwardsNotificationsToTheMainWindow) {
  ASSERT_EQ(v().FVisibleRows.size(), 3u);
  wchar_t buffer[32] = L"";
  NMLVDISPINFOW info{};
  info.hdr = {v().FListWnd, static_cast<UINT_PTR>(kListId), static_cast<UINT>(LVN_GETDISPINFOW)};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = 1;
  info.item.iSubItem = 2;
  info.item.pszText = buffer;
  info.item.cchTextMax = 32;
  EXPECT_EQ(SendMessageW(v().FTabWnd, WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_STREQ(buffer, L"Beta");

  // The main window's answer travels back unchanged.
  const HWND header = reinterpret_cast<HWND>(SendMessageW(v().FListWnd, LVM_GETHEADER, 0, 0));
  MemoryCanvas canvas(200, 40);
  NMCUSTOMDRAW draw{};
  draw.hdr = {header, 0, static_cast<UINT>(NM_CUSTOMDRAW)};
  draw.dwDrawStage = CDDS_PREPAINT;
  draw.hdc = canvas.dc();
  draw.rc = {0, 0, 200, 40};
  EXPECT_EQ(SendMessageW(v().FTabWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), CDRF_NOTIFYITEMDRAW);
  // The list view sends its header's drawing straight to the main window as well.
  EXPECT_EQ(SendMessageW(v().FListWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), CDRF_NOTIFYITEMDRAW);
}

TEST_F(ViewerSubclassTest, TabControlAndStatusBarPaintTheirBackgroundAndTheFilterColours) {
  ProgramIni dark("dark-theme=1\r\n");
  TestViewer viewer(test::ViewerFixture(L"catalog.xml"));
  const TXmlViewer& d = *viewer.get();
  MemoryCanvas canvas(50, 50);
  for (HWND wnd : {d.FTabWnd, d.FStatusWnd}) {
    EXPECT_EQ(SendMessageW(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), 1);
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 10), d.FBackColor);
  }
  const LRESULT brush = SendMessageW(d.FTabWnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.dc()), 0);
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(d.FFilterBrush.get()));
  EXPECT_EQ(GetTextColor(canvas.dc()), d.FFilterTextColor);
  EXPECT_EQ(GetBkColor(canvas.dc()), d.FFilterBackColor);
}

TEST_F(ViewerSubclassTest, FilterTypingAndTextScrollingStartTheirTimers) {
  const HWND edit = v().GetFilterEdit(1);
  ASSERT_NE(edit, nullptr);
  SetWindowTextW(edit, L"7");  // the edit tells the tab control of the change
  EXPECT_EQ(v().FFilterTexts[1], u"7");
  EXPECT_TRUE(TimerWasRunning(Main(), kFilterTimerId));

  // An id past the filter edits is not a filter.
  const int past = kFilterEditIdBase + static_cast<int>(v().FFilterEdits.size());
  SendMessageW(v().FTabWnd, WM_COMMAND, MAKEWPARAM(past, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
  EXPECT_FALSE(TimerWasRunning(Main(), kFilterTimerId));

  for (WORD code : {WORD{EN_HSCROLL}, WORD{EN_VSCROLL}}) {
    SendMessageW(v().FTabWnd, WM_COMMAND, MAKEWPARAM(kTextId, code), reinterpret_cast<LPARAM>(v().FTextWnd));
    EXPECT_TRUE(TimerWasRunning(Main(), kColorizeTimerId));
    SendMessageW(v().FTabWnd, WM_COMMAND, MAKEWPARAM(kListId, code), reinterpret_cast<LPARAM>(v().FListWnd));
    EXPECT_FALSE(TimerWasRunning(Main(), kColorizeTimerId));
  }
  // The text pane's own scrolling and sizing.
  SendMessageW(v().FTextWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_TRUE(TimerWasRunning(Main(), kColorizeTimerId));
  SendMessageW(v().FTextWnd, WM_SIZE, 0, MAKELPARAM(300, 200));
  EXPECT_TRUE(TimerWasRunning(Main(), kColorizeTimerId));
}

TEST_F(ViewerSubclassTest, LeftClickMakesTheCellCurrentAndItsRowTheOnlySelected) {
  const HWND list = v().FListWnd;
  SelectItem(list, 0);
  SelectItem(list, 1);
  SetFocus(v().FTreeWnd);
  const RECT cell = CellRect(list, 2, 1);
  EXPECT_EQ(SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, Point(cell.left + 4, (cell.top + cell.bottom) / 2)), 0);
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(v().FCurRow, 2);
  EXPECT_EQ(v().FCurCol, 1);
  EXPECT_EQ(SelectedItems(list), std::vector<int>{2});
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 2);

  // Below the last row: the row stays, the column follows the pointer, the row is selected again.
  SelectItem(list, 0);
  v().FCurRow = 2;  // the selection change made row 0 current
  RECT client{};
  GetClientRect(list, &client);
  const RECT third = CellRect(list, 0, 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, Point(third.left + 4, client.bottom - 3));
  EXPECT_EQ(v().FCurRow, 2);
  EXPECT_EQ(v().FCurCol, 2);
  EXPECT_EQ(SelectedItems(list), std::vector<int>{2});
}

TEST_F(ViewerSubclassTest, DoubleClickOutsideEditModeSelectsTheRowsNode) {
  const HWND list = v().FListWnd;
  const RECT cell = CellRect(list, 1, 1);
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(cell.left + 4, (cell.top + cell.bottom) / 2));
  EXPECT_EQ(v().FCellEditWnd, nullptr);
  const auto caret = reinterpret_cast<HTREEITEM>(SendMessageW(v().FTreeWnd, TVM_GETNEXTITEM, TVGN_CARET, 0));
  const LPARAM index = GetTreeItemParam(v().FTreeWnd, caret);
  ASSERT_GE(index, 0);
  ASSERT_LT(index, static_cast<LPARAM>(v().FTreeNodes.size()));
  const xml::Node* node = v().FTreeNodes[index];
  EXPECT_EQ(node->Name(), u"book");
  ASSERT_NE(node->Attribute(u"id"), nullptr);
  EXPECT_EQ(node->Attribute(u"id")->Value(), u"2");
}

TEST_F(ViewerSubclassTest, FilterEditKeys) {
  const HWND edit = v().GetFilterEdit(0);
  ASSERT_NE(edit, nullptr);
  SetWindowTextW(edit, L"1");
  SetFocus(edit);
  EXPECT_EQ(SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0), 0);
  EXPECT_EQ(GetFocus(), v().FListWnd);
  EXPECT_EQ(v().FFilterTexts[0], u"1");

  // Ctrl+Tab toggles the focus as the key handler does: from the grid side to the tree.
  SetFocus(edit);
  BYTE keys[256];
  GetKeyboardState(keys);
  const BYTE saved = keys[VK_CONTROL];
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  EXPECT_EQ(SendMessageW(edit, WM_KEYDOWN, VK_TAB, 0), 0);
  keys[VK_CONTROL] = saved;
  SetKeyboardState(keys);
  EXPECT_EQ(GetFocus(), v().FTreeWnd);
}

int FilterLeft(const TXmlViewer& v, int col) { return v.FFilterRects[col].left; }

TEST_F(ViewerSubclassTest, FilterEditsFollowHeaderChangesAndHorizontalScrolling) {
  const HWND list = v().FListWnd;
  ASSERT_EQ(v().FFilterRects.size(), 3u);
  const int before = FilterLeft(v(), 1);
  const int width0 = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));

  // During a table rebuild header changes do not move them.
  v().FUpdating = true;
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, width0 + 30);
  v().FUpdating = false;
  EXPECT_EQ(FilterLeft(v(), 1), before);

  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, width0 + 50);
  EXPECT_EQ(FilterLeft(v(), 1), before + 50);

  // Columns wider than the list: scrolling right moves the edits left; vertical scrolling does not.
  for (int col = 0; col < 3; ++col) SendMessageW(list, LVM_SETCOLUMNWIDTH, col, 400);
  const int left1 = FilterLeft(v(), 1);
  SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(FilterLeft(v(), 1), left1);
  SendMessageW(list, WM_HSCROLL, SB_LINERIGHT, 0);
  const SCROLLINFO scrolled = [list] {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_HORZ, &info);
    return info;
  }();
  ASSERT_GT(scrolled.nPos, 0);
  EXPECT_EQ(FilterLeft(v(), 1), left1 - scrolled.nPos);
}

// Where the list view itself shows a column: its header item, in list client coordinates.
RECT ShownColumn(HWND list, int col) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  RECT rect{};
  SendMessageW(header, HDM_GETITEMRECT, col, reinterpret_cast<LPARAM>(&rect));
  MapWindowPoints(header, list, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int HorizontalScrollPos(HWND list) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(list, SB_HORZ, &info);
  return info.nPos;
}

// Growing the list lowers its scroll position without a scroll message: the column positions, the
// filter edits and the hit test follow all the same.
TEST(ViewerColumnGeometry, FollowsTheListScrollingBackAsItGrows) {
  struct Case {
    const char* name;
    void (*grow)(TestViewer& viewer);
  };
  const Case cases[] = {
      {"the lister widens",
       [](TestViewer& viewer) {
         const RECT main = test::ChildRect(viewer.Window());
         MoveWindow(viewer.Window(), main.left, main.top, 1400, main.bottom - main.top, TRUE);
       }},
      {"the splitter moves left",
       [](TestViewer& viewer) {
         const HWND main = viewer.Window();
         SendMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, Point(viewer->FSplitterX, 10));
         SendMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, Point(0, 10));
         SendMessageW(main, WM_LBUTTONUP, 0, Point(0, 10));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramIni ini("filter-row=1\r\n");
    TestViewer viewer(test::ViewerFixture(L"catalog.xml"));
    TXmlViewer& v = *viewer.get();
    const HWND list = v.FListWnd;
    ASSERT_EQ(v.FFilterEdits.size(), 3u);
    for (int col = 0; col < 3; ++col) SendMessageW(list, LVM_SETCOLUMNWIDTH, col, 500);
    for (int page = 0; page < 20; ++page) SendMessageW(list, WM_HSCROLL, SB_PAGERIGHT, 0);
    const int scrolled = HorizontalScrollPos(list);
    ASSERT_GT(scrolled, 0);

    c.grow(viewer);
    ASSERT_LT(HorizontalScrollPos(list), scrolled) << "the list scrolled back by itself";

    RECT client{};
    GetClientRect(list, &client);
    for (int col = 0; col < 3; ++col) {
      SCOPED_TRACE(col);
      const RECT shown = ShownColumn(list, col);
      RECT cached{};
      ASSERT_TRUE(v.GetColumnRect(col, cached));
      EXPECT_EQ(cached.left, shown.left);
      EXPECT_EQ(cached.right, shown.right);

      const bool inView = shown.right > client.left && shown.left < client.right;
      EXPECT_EQ(v.FFilterShown[col], inView);
      if (!inView) continue;
      // The edit lies over the part of its column that the list shows.
      RECT edit = test::ChildRect(v.FFilterEdits[col]);
      MapWindowPoints(v.FTabWnd, list, reinterpret_cast<POINT*>(&edit), 2);
      EXPECT_EQ(edit.left, std::max(shown.left, client.left));
      EXPECT_TRUE(IsWindowVisible(v.FFilterEdits[col]));

      // A click in the column makes it the current one.
      const int x = (std::max(shown.left, client.left) + std::min(shown.right, client.right)) / 2;
      const RECT cell = CellRect(list, 0, col);
      SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, (cell.top + cell.bottom) / 2));
      SendMessageW(list, WM_LBUTTONUP, 0, Point(x, (cell.top + cell.bottom) / 2));
      EXPECT_EQ(v.FCurCol, col);
    }
  }
}

}  // namespace
}  // namespace quorin
