// The pane layout, the status texts and part widths, the subclassed tree's lazy filling, and the
// tab strip and status bar painted in the theme colours.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "tests/win/support/viewer_TestViewer.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {
namespace {

using test::ChildRect;
using test::ProgramIni;
using test::TestViewer;

std::string Catalog() { return test::ViewerFixture(L"catalog.xml"); }

// Starts from an empty rectangle, so if GetClientRect fails the caller sees zero width and height
// instead of uninitialised values.
RECT Client(HWND wnd) {
  RECT rect{};
  GetClientRect(wnd, &rect);
  return rect;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Reads into a zeroed buffer, so a part that holds no text comes back as an empty string.
std::wstring PartText(HWND status, int part) {
  wchar_t text[1024] = {};
  SendMessageW(status, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
  return text;
}

// Each entry SB_GETPARTS fills is the right edge of a part in client coordinates, and a last entry
// of -1 means that part runs to the bar's right edge.
std::array<int, 6> PartEdges(HWND status) {
  std::array<int, 6> edges{};
  // SB_GETPARTS returns the number of parts, so this also checks that the bar has exactly six.
  EXPECT_EQ(SendMessageW(status, SB_GETPARTS, 6, reinterpret_cast<LPARAM>(edges.data())), 6);
  return edges;
}

// Replaces the list's columns by `count` plain ones.
void SetColumns(HWND list, int count) {
  // Column 0 is deleted while LVM_DELETECOLUMN succeeds, so the loop stops once the list has no
  // columns left.
  while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (int i = 0; i < count; ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 80;
    column.pszText = const_cast<wchar_t*>(L"c");
    SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
}

// TCM_ADJUSTRECT with FALSE turns the tab control's client rectangle into its display area. A top
// that is zero or negative is replaced by ScaleByDpi(26), the same fallback the layout is expected
// to use.
int TabDisplayTop(const TXmlViewer& v) {
  RECT display = Client(v.FTabWnd);
  SendMessageW(v.FTabWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  return display.top > 0 ? display.top : v.ScaleByDpi(26);
}

TEST(ViewerLayout, PanesFillTheMainWindow) {
  for (bool filterRow : {true, false}) {
    SCOPED_TRACE(filterRow);
    // An empty ini leaves the filter row at its default, which is shown; the second pass turns it
    // off.
    ProgramIni ini(filterRow ? "" : "filter-row=0\r\n");
    TestViewer viewer(Catalog());
    ASSERT_NE(viewer.get(), nullptr);
    const TXmlViewer& v = *viewer.get();
    const RECT main = Client(viewer.Window());
    EXPECT_EQ(Width(main), Width(Client(viewer.Parent())));
    EXPECT_EQ(Height(main), Height(Client(viewer.Parent())));

    const RECT status = ChildRect(v.FStatusWnd);
    EXPECT_EQ(status.bottom, main.bottom);
    EXPECT_GE(Height(Client(v.FStatusWnd)), v.GetStatusBarHeight());
    // The tree and the tab control share the height above the status bar, for example a client 600
    // high with a 22-high bar leaves 578.
    const int paneHeight = main.bottom - Height(Client(v.FStatusWnd));

    const RECT tree = ChildRect(v.FTreeWnd);
    EXPECT_EQ(tree.left, 0);
    EXPECT_EQ(tree.top, 0);
    EXPECT_EQ(tree.right, v.FSplitterX);
    EXPECT_EQ(tree.bottom, paneHeight);

    const RECT tab = ChildRect(v.FTabWnd);
    // The splitter gap lies between the tree's right edge and the tab control's left edge.
    EXPECT_EQ(tab.left, v.FSplitterX + v.GetSplitterWidth());
    EXPECT_EQ(tab.right, main.right);
    EXPECT_EQ(tab.bottom, paneHeight);

    const RECT tabClient = Client(v.FTabWnd);
    const int top = TabDisplayTop(v);
    // Only the list moves down by the filter row and its gap; the text pane starts at the display
    // top whether or not the row is shown.
    const int listTop = filterRow ? top + v.GetFilterRowHeight() + v.GetFilterRowGap() : top;
    const RECT list = ChildRect(v.FListWnd);
    const RECT text = ChildRect(v.FTextWnd);
    EXPECT_EQ(text.top, top);
    EXPECT_EQ(list.top, listTop);
    // Both panes sit inside the tab client with a ScaleByDpi(3) margin on the left, right and
    // bottom.
    for (const RECT& pane : {list, text}) {
      EXPECT_EQ(pane.left, v.ScaleByDpi(3));
      EXPECT_EQ(pane.right, tabClient.right - v.ScaleByDpi(3));
      EXPECT_EQ(pane.bottom, tabClient.bottom - v.ScaleByDpi(3));
    }
  }
}

TEST(ViewerLayout, ANarrowWindowKeepsOnlyTheLowerSplitterBound) {
  ProgramIni ini;
  TestViewer viewer(Catalog(), 0, 180, 300);
  ASSERT_NE(viewer.get(), nullptr);
  TXmlViewer& v = *viewer.get();
  // At ScaleByFont(190) or less, the upper bound of width minus ScaleByFont(80) seen in the resize
  // test cannot exceed the ScaleByFont(110) lower bound, which is the case tested here.
  ASSERT_LE(Width(Client(viewer.Window())), v.ScaleByFont(190));
  v.FSplitterX = 400;
  v.LayoutPanes();
  EXPECT_EQ(v.FSplitterX, 400);  // no upper bound in a narrow window
  v.FSplitterX = 20;
  v.LayoutPanes();
  // A splitter below the lower bound is raised to it, and the tree's right edge follows.
  EXPECT_EQ(v.FSplitterX, v.ScaleByFont(110));
  EXPECT_EQ(ChildRect(v.FTreeWnd).right, v.ScaleByFont(110));
}

TEST(ViewerLayout, ResizingTheHostRelaysThePanes) {
  ProgramIni ini;
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  const TXmlViewer& v = *viewer.get();
  // MoveWindow sends WM_SIZE synchronously, so the panes are already relaid when the checks below
  // run.
  MoveWindow(viewer.Window(), 0, 0, 500, 400, TRUE);
  EXPECT_EQ(ChildRect(v.FTabWnd).right, 500);
  EXPECT_EQ(ChildRect(v.FStatusWnd).bottom, 400);
  EXPECT_EQ(v.FSplitterX, v.ScaleByFont(200));
  MoveWindow(viewer.Window(), 0, 0, 240, 400, TRUE);  // the upper bound pulls the splitter in
  // With unscaled values, 240 - 80 gives 160. That is below the 200 default, so the splitter is
  // pulled in to 160, which stays above the 110 lower bound.
  EXPECT_EQ(v.FSplitterX, 240 - v.ScaleByFont(80));
  RECT parent = Client(viewer.Parent());
  // Puts the viewer back at its parent's client size before teardown.
  MoveWindow(viewer.Window(), 0, 0, parent.right, parent.bottom, TRUE);
}

// The tab control answers TCM_ADJUSTRECT with the top it is given here.
WNDPROC gTabProcBelow = nullptr;
// A global, because a window procedure gets no context of its own.
int gAdjustedTop = 0;
LRESULT CALLBACK ZeroTopTabProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The original procedure runs first, so only the top of a window-to-display conversion is
  // overwritten and everything else keeps the control's own answer.
  const LRESULT result = CallWindowProcW(gTabProcBelow, wnd, msg, wParam, lParam);
  if (msg == TCM_ADJUSTRECT && wParam == FALSE) reinterpret_cast<RECT*>(lParam)->top = gAdjustedTop;
  return result;
}

TEST(ViewerLayout, AnUnusableTabDisplayTopFallsBackTo26) {
  ProgramIni ini;
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  TXmlViewer& v = *viewer.get();
  ASSERT_TRUE(v.FFilterRowVisible);
  // SetWindowLongPtrW returns the previous procedure, which is kept both for forwarding and for
  // restoring it at the end.
  gTabProcBelow = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(v.FTabWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ZeroTopTabProc)));
  // Zero and negative tops both count as unusable and take the ScaleByDpi(26) fallback, while a
  // positive 7 is used exactly as returned.
  for (int top : {0, -4}) {
    SCOPED_TRACE(top);
    gAdjustedTop = top;
    v.LayoutPanes();
    EXPECT_EQ(ChildRect(v.FTextWnd).top, v.ScaleByDpi(26));
    EXPECT_EQ(ChildRect(v.FListWnd).top, v.ScaleByDpi(26) + v.GetFilterRowHeight() + v.GetFilterRowGap());
  }
  gAdjustedTop = 7;
  v.LayoutPanes();
  EXPECT_EQ(ChildRect(v.FTextWnd).top, 7);
  // Restores the original procedure so the tab control is not destroyed with this test's procedure
  // still in place.
  SetWindowLongPtrW(v.FTabWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gTabProcBelow));
}

TEST(ViewerLayout, TheFilterBandIsReservedOnTheTextTabToo) {
  ProgramIni ini;
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  TXmlViewer& v = *viewer.get();
  // TCM_SETCURSEL does not raise TCN_SELCHANGE, so the notification is sent to the main window by
  // hand to switch the panes.
  SendMessageW(v.FTabWnd, TCM_SETCURSEL, 1, 0);
  NMHDR change{v.FTabWnd, static_cast<UINT_PTR>(kTabId), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(viewer.Window(), WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&change));
  ASSERT_TRUE(IsWindowVisible(v.FTextWnd));
  const int top = TabDisplayTop(v);
  EXPECT_EQ(ChildRect(v.FTextWnd).top, top);
  // The list keeps its place below the filter band even while the text tab is showing.
  EXPECT_EQ(ChildRect(v.FListWnd).top, top + v.GetFilterRowHeight() + v.GetFilterRowGap());
}

TEST(ViewerLayout, ADpiChangeRelaysPanesAndStatusParts) {
  ProgramIni ini;
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  TXmlViewer& v = *viewer.get();
  // 144 DPI is 1.5 times the 96 DPI base.
  v.ChangeDpi(144);
  EXPECT_EQ(v.GetSplitterWidth(), 8);
  EXPECT_EQ(ChildRect(v.FTreeWnd).right, v.FSplitterX);
  EXPECT_EQ(ChildRect(v.FTabWnd).left, v.FSplitterX + 8);
  // 3 × 1.5 = 4.5, which the layout rounds to 5.
  EXPECT_EQ(ChildRect(v.FListWnd).left, 5);  // ScaleByDpi(3) at 144 DPI
  EXPECT_GE(Height(Client(v.FStatusWnd)), v.GetStatusBarHeight());
  const std::array<int, 6> edges = PartEdges(v.FStatusWnd);
  // These are lower bounds, because a part can be wider when its measured text needs more room
  // than the scaled minimum.
  EXPECT_GE(edges[0], 105);               // 70 at 96 DPI
  EXPECT_GE(edges[3] - edges[2], 300);    // 200 at 96 DPI
  EXPECT_EQ(edges[5], -1);
}

// The parts hold, in order, the encoding, the view mode, the flat level (with a star while flat
// view is active), visible rows over total rows, and the 1-based current cell.
TEST(ViewerStatusBar, PartTexts) {
  ProgramIni ini;
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  TXmlViewer& v = *viewer.get();
  SetColumns(v.FListWnd, 2);
  v.FViewMode = u"TABLE";
  v.FFlatViewLevel = 1;
  v.FFlatActive = true;
  v.FCells.assign(3, {u"x", u"y"});
  v.FVisibleRows = {0, 2};
  v.FCurRow = 1;
  v.FCurCol = 1;
  v.UpdateStatusBar();
  EXPECT_EQ(PartText(v.FStatusWnd, 0), L" UTF-8");
  EXPECT_EQ(PartText(v.FStatusWnd, 1), L" TABLE");
  EXPECT_EQ(PartText(v.FStatusWnd, 2), L" Flat: 1*");
  // Two entries in FVisibleRows out of three rows in FCells.
  EXPECT_EQ(PartText(v.FStatusWnd, 3), L" Rows: 2/3");
  // FCurRow 1 and FCurCol 1 are shown 1-based as 2:2.
  EXPECT_EQ(PartText(v.FStatusWnd, 4), L" 2:2");

  v.FFlatActive = false;
  v.FCells.clear();
  v.FVisibleRows.clear();
  v.FViewMode.clear();
  v.UpdateStatusBar();
  // An empty view mode still keeps its leading space, but the cell part is left empty when there
  // is no table.
  EXPECT_EQ(PartText(v.FStatusWnd, 1), L" ");
  EXPECT_EQ(PartText(v.FStatusWnd, 2), L" Flat: 1");
  EXPECT_EQ(PartText(v.FStatusWnd, 3), L" Rows: 0/0");
  EXPECT_EQ(PartText(v.FStatusWnd, 4), L"");
}

TEST(ViewerStatusBar, CurrentCellOnlyInsideTheTable) {
  ProgramIni ini;
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  TXmlViewer& v = *viewer.get();
  SetColumns(v.FListWnd, 2);
  v.FCells.assign(4, {u"a", u"b"});
  v.FVisibleRows = {0, 1, 3};
  struct Case {
    int row, col;
    const wchar_t* text;
  };
  // Rows are checked against the three visible rows and columns against the two list columns.
  // (2,1) prints FCurRow+1 and not the row that index stands for, and index 3, column 2 or any
  // negative value leaves the part empty.
  const Case cases[] = {{0, 0, L" 1:1"}, {2, 1, L" 3:2"}, {3, 0, L""}, {0, 2, L""}, {-1, 0, L""}, {0, -1, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + ":" + std::to_string(c.col));
    v.FCurRow = c.row;
    v.FCurCol = c.col;
    v.UpdateCellStatus();
    EXPECT_EQ(PartText(v.FStatusWnd, 4), c.text);
  }
}

TEST(ViewerStatusBar, AnOutcomeWordLastsUntilTheNextRefresh) {
  ProgramIni ini;
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  TXmlViewer& v = *viewer.get();
  struct Case {
    bool editMode, modified;
    const wchar_t* word;
  };
  const Case cases[] = {
      {false, false, L""}, {true, false, L" EDIT MODE"}, {true, true, L" EDIT MODE *"}, {false, true, L" MODIFIED *"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.editMode << c.modified);
    v.FEditMode = c.editMode;
    v.FModified = c.modified;
    v.SetEditStatus(u" SAVED");
    EXPECT_EQ(PartText(v.FStatusWnd, 5), L" SAVED");
    v.UpdateCellStatus();  // moving the current cell keeps the word
    EXPECT_EQ(PartText(v.FStatusWnd, 5), L" SAVED");
    v.UpdateStatusBar();
    EXPECT_EQ(PartText(v.FStatusWnd, 5), c.word);
  }
  v.FModified = false;  // nothing to ask about when the viewer closes
  v.FEditMode = false;
}

TEST(ViewerStatusBar, PartWidthsFollowTheMeasuredTexts) {
  ProgramIni ini;
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  TXmlViewer& v = *viewer.get();
  SetColumns(v.FListWnd, 1);
  v.FViewMode = u"SINGLE";
  v.FFlatViewLevel = 2;
  v.FFlatActive = false;
  v.FCells.assign(12345, {u"a"});
  v.FVisibleRows.assign(12345, 0);
  v.FCurRow = -1;
  v.UpdateStatusBar();
  const std::array<int, 6> edges = PartEdges(v.FStatusWnd);
  // Each width is the larger of the measured text and the scaled minimum given with it, measured
  // from these fixed texts and not from what the parts show.
  const int widths[] = {
      v.GetStatusPartWidth(u" UTF-8", 70),
      v.GetStatusPartWidth(u" SINGLE", 65),
      v.GetStatusPartWidth(u" Flat: 2*", 75),  // measured with the star even without it
      v.GetStatusPartWidth(u" Rows: 12345/12345", 200),
      v.GetStatusPartWidth(u" 999:99", 65),  // no current cell
  };
  int right = 0;
  // Edges add up: each part's edge is the sum of its own width and all the widths before it.
  for (int part = 0; part < 5; ++part) {
    right += widths[part];
    EXPECT_EQ(edges[part], right) << part;
  }
  EXPECT_EQ(edges[5], -1);
  // The scaled minimum acts as a floor even for the short placeholder text.
  EXPECT_GE(widths[4], v.ScaleByDpi(65));
}

// ----- the tree's subclass fills a branch before it opens -----

HTREEITEM Next(HWND tree, HTREEITEM item, WPARAM relation) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// The caret is the selected item.
HTREEITEM Caret(HWND tree) { return Next(tree, nullptr, TVGN_CARET); }

LPARAM ButtonPoint(HWND tree, HTREEITEM item) {
  RECT rect{};
  std::memcpy(&rect, &item, sizeof item);  // the item goes in where the rectangle comes back
  // TRUE asks for the rectangle of the label only, so scanning left from its edge passes over the
  // expand button.
  SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
  const int y = (rect.top + rect.bottom) / 2;
  // Moves one pixel at a time toward the left edge until the hit test reports this item's button,
  // and gives 0 after a test failure if none is found.
  for (int x = rect.left - 1; x >= 0; --x) {
    TVHITTESTINFO hit{};
    hit.pt = {x, y};
    SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.hItem == item && (hit.flags & TVHT_ONITEMBUTTON) != 0) return MAKELPARAM(x, y);
  }
  ADD_FAILURE() << "no expand button";
  return 0;
}

TEST(ViewerTreeSubclass, BranchesFillBeforeTheyOpen) {
  enum Way { kExpandMessage, kRightKey, kAddKey, kButtonClick };
  for (Way way : {kExpandMessage, kRightKey, kAddKey, kButtonClick}) {
    SCOPED_TRACE(way);
    ProgramIni ini("max-unfold-size=-1\r\n");
    TestViewer viewer(Catalog());
    ASSERT_NE(viewer.get(), nullptr);
    const HWND tree = viewer->FTreeWnd;
    // With this setting the document element opens selected but with no children yet, as the next
    // assertion checks.
    const HTREEITEM element = Caret(tree);  // the document element, selected and not filled
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(Next(tree, element, TVGN_CHILD), nullptr);
    // Four routes lead to an expansion, and each one must make the subclass fill the branch before
    // the tree opens it.
    switch (way) {
      case kExpandMessage:
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(element));
        break;
      case kRightKey:
        SendMessageW(tree, WM_KEYDOWN, VK_RIGHT, 0);
        break;
      case kAddKey:
        SendMessageW(tree, WM_KEYDOWN, VK_ADD, 0);
        break;
      case kButtonClick:
        SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, ButtonPoint(tree, element));
        SendMessageW(tree, WM_LBUTTONUP, 0, ButtonPoint(tree, element));
        break;
    }
    int children = 0;
    for (HTREEITEM child = Next(tree, element, TVGN_CHILD); child != nullptr; child = Next(tree, child, TVGN_NEXT)) {
      ++children;
    }
    // The catalog fixture's document element has three children.
    EXPECT_EQ(children, 3);
    // The expanded state bit shows that the branch really opened after being filled.
    EXPECT_NE(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(element), TVIS_EXPANDED) & TVIS_EXPANDED, 0);
  }
}

// ----- own painting -----

COLORREF PixelOf(HWND wnd, int x, int y) {
  // Forces an immediate repaint that includes erasing, so the pixel read reflects the current
  // painting and not a stale one.
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const HDC dc = GetDC(wnd);
  const COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(wnd, dc);
  return color;
}

TEST(ViewerPainting, TabsAndStatusBarUseTheThemeColours) {
  ProgramIni ini("dark-theme=1\r\n");
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  const TXmlViewer& v = *viewer.get();
  // If these colours were equal, the selected and unselected checks could not tell the two tabs
  // apart.
  ASSERT_NE(v.FBackColor, v.FSplitterColor);
  RECT tab0{}, tab1{};
  SendMessageW(v.FTabWnd, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab0));
  SendMessageW(v.FTabWnd, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab1));
  // Inside each tab, clear of its edge and its caption.
  EXPECT_EQ(PixelOf(v.FTabWnd, tab0.left + 3, tab0.top + 3), v.FBackColor);      // the selected tab
  EXPECT_EQ(PixelOf(v.FTabWnd, tab1.left + 3, tab1.top + 3), v.FSplitterColor);  // the other one
  const RECT client = Client(v.FTabWnd);
  EXPECT_EQ(PixelOf(v.FTabWnd, client.right - 2, tab0.top + 3), v.FBackColor);   // beside the tabs

  RECT part5{};
  SendMessageW(v.FStatusWnd, SB_GETRECT, 5, reinterpret_cast<LPARAM>(&part5));
  // Checks near the right end of the last part, which covers the space that no text fills.
  EXPECT_EQ(PixelOf(v.FStatusWnd, part5.right - 3, (part5.top + part5.bottom) / 2), v.FBackColor);
}

TEST(ViewerPainting, TheFilterBandKeepsItsColourWhenTheTabsRepaint) {
  ProgramIni ini("dark-theme=1\r\nfilter-row=1\r\n");
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  const TXmlViewer& v = *viewer.get();
  // If these colours were equal, the checks could not tell the band apart from the plain
  // background.
  ASSERT_NE(v.FFilterBackColor, v.FBackColor);
  ASSERT_TRUE(v.FFilterShown[0] && v.FFilterShown[1]);
  // In the tab control's client coordinates, like the edits and the list.
  const RECT edit = test::ChildRect(v.FFilterEdits[0]);
  const RECT list = test::ChildRect(v.FListWnd);
  const int middle = (edit.left + edit.right) / 2;
  // A rectangle's right edge is exclusive, so edit.right is the first pixel past the edit, in the
  // gap before the next one.
  EXPECT_EQ(PixelOf(v.FTabWnd, edit.right, (edit.top + edit.bottom) / 2), v.FFilterBackColor) << "between two edits";
  // One pixel above the list lies in the gap band between the edits and the list.
  EXPECT_EQ(PixelOf(v.FTabWnd, middle, list.top - 1), v.FFilterBackColor) << "below the edits";
}

}  // namespace
}  // namespace quorin
