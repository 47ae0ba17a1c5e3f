// The main window procedure on a real viewer: the splitter band and drag, Ctrl+wheel zoom, DPI
// changes, the virtual list's texts, tab switches, the background, the context menus and the
// commands behind them.
#include <gtest/gtest.h>

#include <richedit.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin/ViewerLink.h"
#include "tests/win/support/HeldKeys.h"
#include "tests/win/support/MemoryCanvas.h"
#include "tests/win/support/viewer_TestViewer.h"
#include "viewer/win/Commands.h"
#include "viewer/win/ContextMenus.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {
namespace {

using test::CellRect;
using test::HeldKeys;
using test::MemoryCanvas;
using test::ProgramIni;
using test::SelectedItems;
using test::TestViewer;

// Every test's viewer opens this same fixture document, and the tests below rely on its shape:
// three visible rows in the grid, three filter texts, a root tree item above the selected element,
// and a "TABLE" view mode at the start.
std::string Catalog() { return test::ViewerFixture(L"catalog.xml"); }

// Each coordinate is cut to its low 16 bits, so a negative x keeps its sign for a handler that
// reads the word back as signed. For example, -40 becomes 0xFFD8, which reads back as -40 rather
// than 65496.
LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// The brush is deleted right after the fill, so repeated calls leak no GDI objects. The header
// drawing test uses this to paint a known colour first, so any pixel that later matches the header
// colour was painted by the handler.
void FillSolidForTest(HDC dc, const RECT& rect, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// GetClientRect always reports left and top as 0, so right alone is the client width.
int ClientWidth(HWND wnd) {
  RECT rect{};
  GetClientRect(wnd, &rect);
  return rect.right;
}

// Members are built in declaration order and destroyed in reverse. So ini_ exists before viewer_
// is constructed and outlives it, and every test gets a fresh pair.
class ViewerWindowTest : public ::testing::Test {
 protected:
  // The context menus pick their target by the window under a screen point: this viewer stays above
  // the windows of test programs running beside this one on the same display.
  void SetUp() override { SetTopmost(HWND_TOPMOST); }
  void TearDown() override { SetTopmost(HWND_NOTOPMOST); }
  // SWP_NOMOVE and SWP_NOSIZE change only the Z-order, and SWP_NOACTIVATE keeps the change from
  // taking the focus or activation that the focus checks below compare.
  void SetTopmost(HWND order) {
    SetWindowPos(viewer_.Parent(), order, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  ProgramIni ini_;
  TestViewer viewer_{Catalog()};
  TXmlViewer& v() { return *viewer_.get(); }
  // SendMessageW runs the viewer's window procedure synchronously, so the viewer's fields can be
  // checked as soon as Send returns.
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) { return SendMessageW(viewer_.Window(), msg, wParam, lParam); }
};

// The band that starts a drag runs from FSplitterX through FSplitterX + width, with both ends
// included. With x = 200 and width 5, a press at 199 or 206 does nothing, and presses at 200 and
// 205 start a drag.
TEST_F(ViewerWindowTest, SplitterBandIsInclusiveAtBothEnds) {
  const int x = v().FSplitterX;
  const int width = v().GetSplitterWidth();
  struct Case {
    int x;
    bool drags;
  };
  for (const Case& c : {Case{x - 1, false}, Case{x, true}, Case{x + width, true}, Case{x + width + 1, false}}) {
    SCOPED_TRACE(c.x - x);
    // The press is handled and returns 0 both inside and outside the band; only the drag flag
    // tells the two apart.
    EXPECT_EQ(Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(c.x, 300)), 0);
    EXPECT_EQ(v().FSplitterDragging, c.drags);
    if (c.drags) {
      // The drag takes the mouse capture, so moves beyond the window still reach the viewer. The
      // button-up must release the capture again.
      EXPECT_EQ(GetCapture(), viewer_.Window());
      EXPECT_EQ(Send(WM_LBUTTONUP, 0, Point(c.x, 300)), 0);
      EXPECT_FALSE(v().FSplitterDragging);
      EXPECT_NE(GetCapture(), viewer_.Window());
    }
    // A press and release without a move never shifts the splitter.
    EXPECT_EQ(v().FSplitterX, x);
  }
}

// While dragging, the splitter is clamped. It keeps at least ScaleByFont(110) pixels left of it
// and ScaleByFont(80) pixels between it and the client's right edge, and each move lays out the
// tree pane up to the splitter and the tab control right after the band.
TEST_F(ViewerWindowTest, DraggingStopsAtBothLimits) {
  const int width = ClientWidth(viewer_.Window());
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(v().FSplitterX, 10));
  Send(WM_MOUSEMOVE, MK_LBUTTON, Point(300, 10));
  EXPECT_EQ(v().FSplitterX, 300);
  EXPECT_EQ(test::ChildRect(v().FTreeWnd).right, 300);
  EXPECT_EQ(test::ChildRect(v().FTabWnd).left, 300 + v().GetSplitterWidth());
  Send(WM_MOUSEMOVE, MK_LBUTTON, Point(5, 10));
  // A move to x = 5 lies below the left limit, so the splitter stops at ScaleByFont(110).
  EXPECT_EQ(v().FSplitterX, v().ScaleByFont(110));
  Send(WM_MOUSEMOVE, MK_LBUTTON, Point(-40, 10));  // a signed position left of the window
  EXPECT_EQ(v().FSplitterX, v().ScaleByFont(110));
  // A move 50 pixels past the right edge stops at width - ScaleByFont(80).
  Send(WM_MOUSEMOVE, MK_LBUTTON, Point(width + 50, 10));
  EXPECT_EQ(v().FSplitterX, width - v().ScaleByFont(80));
  // The button-up ends the drag, so the move that follows is not a drag.
  Send(WM_LBUTTONUP, 0, Point(width, 10));
  // Without a drag a move changes nothing.
  Send(WM_MOUSEMOVE, 0, Point(200, 10));
  EXPECT_EQ(v().FSplitterX, width - v().ScaleByFont(80));
}

// Losing the mouse capture mid-drag (Alt+Tab, or the host taking it) ends the drag: a later move
// without a button leaves the splitter alone.
TEST_F(ViewerWindowTest, LosingTheCaptureEndsTheDrag) {
  // Each case takes the capture away from the viewer in its own way. Either way, the window losing
  // the capture is sent WM_CAPTURECHANGED before the call returns.
  struct Case {
    const char* name;
    void (*loseCapture)(const TXmlViewer& v);
  };
  const Case cases[] = {
      {"capture released", [](const TXmlViewer&) { ReleaseCapture(); }},
      {"capture taken by another window", [](const TXmlViewer& v) { SetCapture(v.FTreeWnd); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int x = v().FSplitterX;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, 10));
    // If the press did not start a drag, the remaining checks would prove nothing, so the case
    // stops here.
    ASSERT_TRUE(v().FSplitterDragging);
    c.loseCapture(v());
    EXPECT_FALSE(v().FSplitterDragging);
    Send(WM_MOUSEMOVE, 0, Point(x + 60, 10));
    EXPECT_EQ(v().FSplitterX, x);
    // In the second case the tree window still holds the capture. Releasing it gives the next case
    // and the following tests a clean start.
    ReleaseCapture();
  }
}

// The steps run in order and each starts from the previous size, which begins at -14. A positive
// delta moves the size one step down even for four notches (480: -15 to -16), while -120 and also
// a zero delta move it one step up (-16 to -15 to -14). Without Ctrl the wheel leaves the size
// alone.
TEST_F(ViewerWindowTest, CtrlWheelZoomsOnePixelPerMessage) {
  struct Case {
    bool ctrl;
    short delta;
    int expected;
  };
  const Case steps[] = {
      {true, 120, -15}, {true, 480, -16}, {true, -120, -15}, {true, 0, -14}, {false, 120, -14},
  };
  for (const Case& c : steps) {
    SCOPED_TRACE(c.delta);
    // The held-key state is scoped to one step, so it ends before the next case begins.
    HeldKeys ctrl(c.ctrl);
    // The low word carries the key flags and the high word carries the delta as a 16-bit value,
    // which GET_WHEEL_DELTA_WPARAM reads back signed.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(c.ctrl ? MK_CONTROL : 0, static_cast<WORD>(c.delta)), Point(400, 300));
    EXPECT_EQ(v().FFontSize, c.expected);
  }
}

// WM_DPICHANGED carries the new DPI in both words of wParam. The splitter is rescaled by MulDiv,
// so at 96 to 144 DPI a splitter at 200 moves to 300. The first message has a null lParam, which
// the handler must accept.
TEST_F(ViewerWindowTest, DpiChangeScalesTheSplitter) {
  const int dpi = v().FDpi;
  const int splitter = v().FSplitterX;
  EXPECT_EQ(Send(WM_DPICHANGED, MAKEWPARAM(dpi * 3 / 2, dpi * 3 / 2), 0), 0);
  EXPECT_EQ(v().FDpi, dpi * 3 / 2);
  EXPECT_EQ(v().FSplitterX, MulDiv(splitter, dpi * 3 / 2, dpi));
  // A suggested rectangle does not move a child window.
  RECT suggested{5, 5, 50, 50};
  const RECT before = test::ChildRect(viewer_.Window());
  Send(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  const RECT after = test::ChildRect(viewer_.Window());
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(v().FDpi, dpi);
}

// The main window is a child: a move to a monitor of another DPI reaches it as
// WM_DPICHANGED_AFTERPARENT, and the viewer then takes the window's own DPI.
TEST_F(ViewerWindowTest, DpiChangeOfTheParentScalesToTheWindowsDpi) {
  // This is the value of WM_DPICHANGED_AFTERPARENT, spelled out here as a literal.
  constexpr UINT kDpiChangedAfterParent = 0x02E3;
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // GetDpiForWindow is looked up at run time, so the test binary still loads where user32 lacks
  // the export, and the test is skipped there.
  const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow == nullptr) GTEST_SKIP() << "no GetDpiForWindow on this system";
  const int windowDpi = static_cast<int>(getDpiForWindow(viewer_.Window()));
  ASSERT_GT(windowDpi, 0);

  // The viewer was scaled for another monitor, then its host moved back to this one.
  const int splitter = v().FSplitterX;
  // Doubling the DPI by hand scales the viewer as if it sat on another monitor. The message below,
  // which carries no DPI of its own, must bring it back to what the window reports.
  v().ChangeDpi(windowDpi * 2);
  ASSERT_EQ(v().FDpi, windowDpi * 2);
  EXPECT_EQ(Send(kDpiChangedAfterParent, 0, 0), 0);
  EXPECT_EQ(v().FDpi, windowDpi);
  // Scaling to double and back returns the splitter to exactly its old position, and the panes are
  // laid out again around it.
  EXPECT_EQ(v().FSplitterX, splitter);
  EXPECT_EQ(test::ChildRect(v().FTreeWnd).right, splitter) << "laid out again";

  // The same DPI again changes nothing.
  const HFONT font = v().FFont.get();
  EXPECT_EQ(Send(kDpiChangedAfterParent, 0, 0), 0);
  EXPECT_EQ(v().FDpi, windowDpi);
  EXPECT_EQ(v().FFont.get(), font);
}

// A list item is mapped through FVisibleRows to a row of FCells. Item 0 maps to row 2 and gives
// "c0", and item 1, column 1 maps to row 0 and gives "a1". A capacity of 7 truncates "a long cell
// text" to six characters plus the terminator. Item 2 maps to row 1, which has no column 1. Item 3
// and index -1 fall outside the mapping.
TEST_F(ViewerWindowTest, DisplayTextComesFromTheVisibleRows) {
  v().FCells = {{u"a0", u"a1"}, {u"b0"}, {u"c0", u"a long cell text"}};
  v().FVisibleRows = {2, 0, 1};
  struct Case {
    int item, sub, capacity;
    UINT mask;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {0, 0, 64, LVIF_TEXT, L"c0"},      {1, 1, 64, LVIF_TEXT, L"a1"},        {0, 1, 7, LVIF_TEXT, L"a long"},
      // Outside the model an asked-for text is empty, never what the buffer held before.
      {2, 1, 64, LVIF_TEXT, L""}, {3, 0, 64, LVIF_TEXT, L""}, {-1, 0, 64, LVIF_TEXT, L""},
      {0, -1, 64, LVIF_TEXT, L""}, {0, 0, 64, LVIF_STATE, L"untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + "," + std::to_string(c.sub));
    // The buffer is pre-filled, so a case that writes nothing is told apart from one that writes
    // an empty text.
    wchar_t buffer[64] = L"untouched";
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = v().FListWnd;
    info.hdr.idFrom = kListId;
    info.hdr.code = LVN_GETDISPINFOW;
    info.item.mask = c.mask;
    info.item.iItem = c.item;
    info.item.iSubItem = c.sub;
    info.item.pszText = buffer;
    info.item.cchTextMax = c.capacity;
    // The list view ignores the result of LVN_GETDISPINFO, and the viewer returns 0.
    EXPECT_EQ(Send(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_STREQ(buffer, c.expected);
  }
}

// TCM_SETCURSEL sends no TCN_SELCHANGE by itself. The test sets the selection and then sends the
// notification by hand, and the viewer reads the tab from the control. Tab 1 shows the text pane
// and tab 0 the list.
TEST_F(ViewerWindowTest, TabSwitchShowsOnePaneAndKeepsTheTab) {
  NMHDR header{v().FTabWnd, static_cast<UINT_PTR>(kTabId), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(v().FTabWnd, TCM_SETCURSEL, 1, 0);
  EXPECT_EQ(Send(WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&header)), 0);
  EXPECT_EQ(v().FCurrentTab, 1);
  EXPECT_FALSE(IsWindowVisible(v().FListWnd));
  EXPECT_TRUE(IsWindowVisible(v().FTextWnd));

  v().StartColorizeTimer();
  SendMessageW(v().FTabWnd, TCM_SETCURSEL, 0, 0);
  Send(WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&header));
  // KillTimer fails when no timer with that id is pending, so false shows that the switch to the
  // grid stopped the colouring timer.
  EXPECT_FALSE(KillTimer(viewer_.Window(), kColorizeTimerId));  // no colouring for a hidden pane
  EXPECT_EQ(v().FCurrentTab, 0);
  EXPECT_TRUE(IsWindowVisible(v().FListWnd));
  EXPECT_FALSE(IsWindowVisible(v().FTextWnd));
}

// Only a new state containing LVIS_SELECTED moves FCurRow. A focus-only change leaves it at 0, and
// item -1, which the list view uses for all items, sets it to -1.
TEST_F(ViewerWindowTest, SelectedListItemBecomesTheCurrentRow) {
  NMLISTVIEW change{};
  change.hdr = {v().FListWnd, static_cast<UINT_PTR>(kListId), static_cast<UINT>(LVN_ITEMCHANGED)};
  change.iItem = 2;
  change.uNewState = LVIS_FOCUSED;
  Send(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(v().FCurRow, 0);  // not a selection
  change.uNewState = LVIS_SELECTED;
  Send(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(v().FCurRow, 2);
  change.iItem = -1;
  Send(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(v().FCurRow, -1);
}

// A return of 1 tells the system the background is erased. The pixel just right of the splitter
// lies inside the band, which has the splitter colour.
TEST_F(ViewerWindowTest, BackgroundIsTheSplitterColour) {
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 1000, 1000);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  EXPECT_EQ(GetPixel(dc, v().FSplitterX + 1, 5), v().FSplitterColor);
  // The bitmap is taken out of the DC before it is deleted, because GDI does not delete a bitmap
  // that is still selected into a DC.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

// This window is built from the same class but has no viewer attached, so every message must fall
// through to the default procedure without touching the real viewer.
TEST_F(ViewerWindowTest, MessagesWithoutAViewerGoToTheDefaultProcedure) {
  // A second window of the class that holds no viewer, as during creation.
  const HWND bare = CreateWindowExW(0, kViewerClassName, L"", WS_CHILD, 0, 0, 100, 100, viewer_.Parent(), nullptr,
                                    ViewerModuleInstance(), nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(ViewerFromWindow(bare), nullptr);
  EXPECT_EQ(SendMessageW(bare, WM_SIZE, 0, MAKELPARAM(100, 100)), 0);
  // The default procedure erases with the class brush, not the splitter colour.
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 100);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(bare, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  // The class brush paints COLOR_WINDOW, which shows that the splitter-colour erase did not run
  // for this window.
  EXPECT_EQ(GetPixel(dc, 50, 50), GetSysColor(COLOR_WINDOW));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  DestroyWindow(bare);
  // Destroying the bare window must not take down the real viewer that shares its class.
  EXPECT_TRUE(IsWindow(viewer_.Window()));
}

// ----- context menus -----

struct Item {
  UINT id;  // 0 for a separator
  std::wstring text;
  bool checked;
  // The defaulted comparison matches id, text and check state together, so a test failure shows
  // the whole item.
  bool operator==(const Item&) const = default;
};

// Each position is read with its type, id, state, text and submenu. Separators and submenu entries
// both get id 0, so the "Theme" entry appears as {0, L"Theme"}. Texts longer than 63 characters
// are cut to fit the buffer.
std::vector<Item> Items(HMENU menu) {
  std::vector<Item> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = 64;
    GetMenuItemInfoW(menu, i, TRUE, &info);
    const bool separator = (info.fType & MFT_SEPARATOR) != 0;
    items.push_back({separator || info.hSubMenu ? 0u : info.wID, text, (info.fState & MFS_CHECKED) != 0});
  }
  return items;
}

// This needs at least four items. Every caller asserts the menu size before calling it.
std::vector<Item> Tail(std::vector<Item> items) { return {items.end() - 4, items.end()}; }

// The theme submenu hangs on the last item of each context menu.
std::vector<Item> ThemeItems(HMENU menu) { return Items(GetSubMenu(menu, GetMenuItemCount(menu) - 1)); }

// The tree menu has two items of its own above the common tail. The text menu has five, where the
// Format check follows FFormatText, and then the same four-item tail.
TEST_F(ViewerWindowTest, TreeAndTextMenus) {
  const OwnedMenu tree(BuildTreeMenu(v()));
  const std::vector<Item> treeItems = Items(tree);
  ASSERT_EQ(treeItems.size(), 6u);
  EXPECT_EQ(treeItems[0], (Item{3003, L"Copy XPath", false}));
  EXPECT_EQ(treeItems[1], (Item{3004, L"Show same siblings", false}));
  const std::vector<Item> tail{{0, L"", false}, {3014, L"Save (Ctrl+S)", false}, {0, L"", false}, {0, L"Theme", false}};
  EXPECT_EQ(Tail(treeItems), tail);

  for (bool format : {true, false}) {
    v().FFormatText = format;
    const OwnedMenu text(BuildTextMenu(v()));
    const std::vector<Item> expected{{3001, L"Copy", false}, {3009, L"Select all", false}, {0, L"", false},
                                     {3007, L"Format", format},  {3008, L"Locate", false}};
    std::vector<Item> items = Items(text);
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(std::vector<Item>(items.begin(), items.begin() + 5), expected);
    EXPECT_EQ(Tail(items), tail);
  }
}

// Edit mode inserts a separator and three row and column editing items after the five copy and
// selection items. The Filters check follows FFilterRowVisible and the Edit mode check follows
// FEditMode, over all four combinations.
TEST_F(ViewerWindowTest, GridMenuInAndOutOfEditMode) {
  for (bool editMode : {false, true}) {
    for (bool filters : {false, true}) {
      SCOPED_TRACE(testing::Message() << "edit mode " << editMode << ", filters " << filters);
      v().FEditMode = editMode;
      v().FFilterRowVisible = filters;
      const OwnedMenu menu(BuildGridMenu(v()));
      std::vector<Item> expected{{3001, L"Copy cell", false},   {3002, L"Copy row(s)", false},
                                 {3010, L"Copy column", false}, {3003, L"Copy XPath", false},
                                 {3020, L"Select corresponding item", false}};
      if (editMode) {
        expected.insert(expected.end(), {{0, L"", false},
                                         {3021, L"Insert row below", false},
                                         {3018, L"Delete row", false},
                                         {3019, L"Delete column", false}});
      }
      expected.insert(expected.end(), {{0, L"", false},
                                       {3011, L"Hide column", false},
                                       {3012, L"Show all columns", false},
                                       {0, L"", false},
                                       {3005, L"Filters", filters},
                                       {3013, L"Edit mode (Ctrl+E)", editMode},
                                       {0, L"", false},
                                       {3014, L"Save (Ctrl+S)", false},
                                       {0, L"", false},
                                       {0, L"Theme", false}});
      EXPECT_EQ(Items(menu), expected);
    }
  }
  v().FEditMode = false;
}

// Exactly one theme item is checked. Mode 2 checks the first item, mode 0 checks Light and mode 1
// checks Dark.
TEST_F(ViewerWindowTest, ThemeSubmenuChecksTheModeInUse) {
  for (int mode : {0, 1, 2}) {
    v().FThemeMode = mode;
    const OwnedMenu menu(BuildTreeMenu(v()));
    const std::vector<Item> expected{{3022, L"Follow Total Commander", mode == 2},
                                     {3023, L"Light", mode == 0},
                                     {3024, L"Dark", mode == 1}};
    EXPECT_EQ(ThemeItems(menu), expected);
  }
}

// This flag is written by the timer callback and read after SendMessageW returns.
bool gMenuWasOpen = false;

// Closes the menu that TrackPopupMenu shows, from inside its modal loop, noting that it was open.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  // The timer is killed first so the callback runs only once, even if EndMenu lets the modal loop
  // dispatch again.
  KillTimer(nullptr, id);
  // "#32768" is the system class of popup menu windows.
  const HWND menu = FindWindowW(L"#32768", nullptr);
  gMenuWasOpen = menu != nullptr && IsWindowVisible(menu);
  EndMenu();
}

// Sends a message that may open a popup menu; true when one was open while it was handled.
bool SendClosingAnyMenu(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  gMenuWasOpen = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, CloseMenu);
  SendMessageW(wnd, msg, wParam, lParam);
  KillTimer(nullptr, timer);
  return gMenuWasOpen;
}

// WM_CONTEXTMENU carries the window that was clicked in wParam and screen coordinates in lParam,
// and each call here expects a menu to open.
void OpenAndCloseContextMenu(HWND main, LPARAM point) {
  EXPECT_TRUE(SendClosingAnyMenu(main, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(main), point));
}

// WM_CONTEXTMENU and the cursor calls use screen coordinates, so the centre of a client rectangle
// is converted.
POINT CentreOf(HWND wnd, const RECT& rect) {
  POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(wnd, &point);
  return point;
}

// The caret starts on an element other than the root. Each way of opening the menu must move the
// caret to the root under the pointer and the focus to the tree, which in turn shows the
// document's own table.
TEST_F(ViewerWindowTest, ContextMenuOnATreeItemSelectsIt) {
  const HWND tree = v().FTreeWnd;
  const auto caret = [tree] { return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)); };
  const HTREEITEM element = caret();
  const auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root, element);
  RECT rect{};
  // TVM_GETITEMRECT reads the HTREEITEM from the start of the RECT buffer and writes the rectangle
  // over it. TRUE asks for the rectangle of the text only.
  std::memcpy(&rect, &root, sizeof root);  // the item goes in where the rectangle comes back
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
  const POINT point = CentreOf(tree, rect);
  // A mouse click gives the point; from the keyboard both coordinates are -1, which a sender may
  // widen to the LPARAM with or without the sign, and the pointer gives the point.
  const LPARAM ways[] = {MAKELPARAM(point.x, point.y), -1, static_cast<LPARAM>(0xFFFFFFFFu)};
  for (LPARAM way : ways) {
    SCOPED_TRACE(static_cast<long long>(way));
    // Each way starts again from the element selected and the focus on the list, so neither result
    // can be left over from the previous way.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(element));
    // The keyboard forms carry no point, so the pointer is placed over the root for them.
    SetCursorPos(point.x, point.y);
    SetFocus(v().FListWnd);
    OpenAndCloseContextMenu(viewer_.Window(), way);
    EXPECT_EQ(GetFocus(), tree);
    EXPECT_EQ(caret(), root);
    EXPECT_EQ(v().FViewMode, u"SINGLE");  // the document's own table
  }
}

TEST_F(ViewerWindowTest, ContextMenuFromTheKeyboardUsesTheWindowUnderThePointer) {
  // Pointer outside the viewer: the grid menu, the list takes the focus.
  SetCursorPos(1270, 1010);
  // The focus starts on the tree, so its move to the list shows that the grid was chosen as the
  // target.
  SetFocus(v().FTreeWnd);
  OpenAndCloseContextMenu(viewer_.Window(), -1);
  EXPECT_EQ(GetFocus(), v().FListWnd);
}

// With stateMask set to LVIS_SELECTED only, just the selection bit changes and the focus state
// stays as it was.
void SelectItem(HWND list, int item, bool selected) {
  LVITEMW lv{};
  lv.stateMask = LVIS_SELECTED;
  lv.state = selected ? LVIS_SELECTED : 0;
  SendMessageW(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&lv));
}

// Rows 0 and 1 are selected first, so a menu on row 2 must replace the selection rather than add
// to it.
TEST_F(ViewerWindowTest, GridContextMenuSetsTheCurrentCellFromThePoint) {
  const HWND list = v().FListWnd;
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  ASSERT_EQ(v().FVisibleRows.size(), 3u);
  SelectItem(list, 0, true);
  SelectItem(list, 1, true);

  // On a row: that row becomes the only selected one, the cell under the pointer the current one.
  OpenAndCloseContextMenu(viewer_.Window(), [&] {
    const POINT p = CentreOf(list, CellRect(list, 2, 1));
    return MAKELPARAM(p.x, p.y);
  }());
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(SelectedItems(list), std::vector<int>{2});
  EXPECT_EQ(v().FCurRow, 2);
  EXPECT_EQ(v().FCurCol, 1);

  // On the header: the column under the pointer, the row stays.
  RECT item{};
  // HDM_GETITEMRECT returns the rectangle in the header's own client coordinates, so CentreOf
  // converts with the header window.
  SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  const POINT onHeader = CentreOf(header, item);
  OpenAndCloseContextMenu(viewer_.Window(), MAKELPARAM(onHeader.x, onHeader.y));
  EXPECT_EQ(v().FCurRow, 2);
  EXPECT_EQ(v().FCurCol, 2);

  // Below the last row: selection and current cell stay.
  RECT client{};
  GetClientRect(list, &client);
  // Five pixels above the list's client bottom lies below the fixture's three rows but still
  // within column 1.
  POINT below{CellRect(list, 0, 1).left + 5, client.bottom - 5};
  ClientToScreen(list, &below);
  OpenAndCloseContextMenu(viewer_.Window(), MAKELPARAM(below.x, below.y));
  EXPECT_EQ(SelectedItems(list), std::vector<int>{2});
  EXPECT_EQ(v().FCurRow, 2);
  EXPECT_EQ(v().FCurCol, 2);
}

// The NM_RCLICK notification adds row 1 to the existing selection and focuses it. The column comes
// from hit-testing ptAction, which is in list client coordinates, rather than from iSubItem, which
// is 0 here.
TEST_F(ViewerWindowTest, RightClickInTheListAddsTheRowToTheSelection) {
  const HWND list = v().FListWnd;
  SelectItem(list, 0, true);
  NMITEMACTIVATE click{};
  click.hdr = {list, static_cast<UINT_PTR>(kListId), static_cast<UINT>(NM_RCLICK)};
  click.iItem = 1;
  click.iSubItem = 0;
  const RECT cell = CellRect(list, 1, 2);
  click.ptAction = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  EXPECT_EQ(Send(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&click)), 0);
  EXPECT_EQ(v().FCurRow, 1);
  EXPECT_EQ(v().FCurCol, 2);  // the hit test at the point decides the column
  EXPECT_EQ(SelectedItems(list), (std::vector<int>{0, 1}));
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 1);
}

// Only status part 2 opens a menu. The other parts, including 5, open nothing. EndMenu closes the
// menu without choosing a command, so the flat level stays at 0.
TEST_F(ViewerWindowTest, StatusPartTwoOpensTheFlatLevelMenu) {
  NMMOUSE click{};
  click.hdr = {v().FStatusWnd, static_cast<UINT_PTR>(kStatusId), static_cast<UINT>(NM_CLICK)};
  for (DWORD part : {0u, 1u, 2u, 3u, 5u}) {
    SCOPED_TRACE(part);
    click.dwItemSpec = part;
    EXPECT_EQ(SendClosingAnyMenu(viewer_.Window(), WM_NOTIFY, kStatusId, reinterpret_cast<LPARAM>(&click)), part == 2);
    EXPECT_EQ(v().FFlatViewLevel, 0);  // dismissed: nothing changes
  }
}

// While FIgnoreTreeSelChange is set, selecting the root keeps the table and its three rows. After
// it is cleared, the caret moves to the element first, so moving back to the root is a real change
// and switches the view to "SINGLE".
TEST_F(ViewerWindowTest, TreeSelectionsMadeByCodeBuildNoTable) {
  const HWND tree = v().FTreeWnd;
  const auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  const auto element = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  ASSERT_EQ(v().FViewMode, u"TABLE");
  v().FIgnoreTreeSelChange = true;
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
  EXPECT_EQ(v().FViewMode, u"TABLE");
  EXPECT_EQ(v().FVisibleRows.size(), 3u);
  v().FIgnoreTreeSelChange = false;
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(element));
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
  EXPECT_EQ(v().FViewMode, u"SINGLE");
}

// A filter text on column 2 applies only when its timer fires. An unrelated timer id 7 leaves all
// three rows, and kFilterTimerId leaves only row 1.
TEST_F(ViewerWindowTest, TimersAreOneShotAndDoTheirWork) {
  const HWND main = viewer_.Window();
  ASSERT_EQ(v().FFilterTexts.size(), 3u);
  v().FFilterTexts[2] = u"beta";  // the title column
  v().StartFilterTimer();
  EXPECT_EQ(Send(WM_TIMER, 7, 0), 0);  // not one of ours
  EXPECT_EQ(v().FVisibleRows.size(), 3u);
  EXPECT_EQ(Send(WM_TIMER, kFilterTimerId, 0), 0);
  EXPECT_EQ(v().FVisibleRows, std::vector<int>{1});
  // The handler kills its own timer, so a second KillTimer finds nothing. Both timers fire once
  // per start.
  EXPECT_FALSE(KillTimer(main, kFilterTimerId));  // already gone

  v().StartColorizeTimer();
  EXPECT_EQ(Send(WM_TIMER, kColorizeTimerId, 0), 0);
  EXPECT_FALSE(KillTimer(main, kColorizeTimerId));
}

// The band is the same inclusive range as for dragging. Inside it the viewer sets IDC_SIZEWE and
// returns 1; outside it returns 0 and sets no cursor.
TEST_F(ViewerWindowTest, SizingCursorOverTheSplitterBand) {
  const HWND main = viewer_.Window();
  // IDC_SIZEWE is a shared system cursor, so LoadCursorW returns the same handle that the viewer
  // sets.
  const HCURSOR sizing = LoadCursorW(nullptr, IDC_SIZEWE);
  struct Case {
    int x;
    bool sizes;
  };
  const int x = v().FSplitterX;
  const int width = v().GetSplitterWidth();
  for (const Case& c : {Case{x - 1, false}, Case{x, true}, Case{x + width, true}, Case{x + width + 1, false}}) {
    SCOPED_TRACE(c.x - x);
    POINT point{c.x, 450};  // any height
    ClientToScreen(main, &point);
    // The pointer is moved for real, because WM_SETCURSOR's lParam carries only the hit code and
    // the mouse message, not a position.
    SetCursorPos(point.x, point.y);
    // Clearing the cursor keeps a sizing cursor from an earlier case from passing the check.
    SetCursor(nullptr);
    const LRESULT result = Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(main), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(result, c.sizes ? 1 : 0);
    EXPECT_EQ(GetCursor() == sizing, c.sizes);
  }
}

// The prepaint stage fills the header with FHeaderBackColor and asks for per-item notifications.
// The item stage draws the item and skips the default drawing. The postpaint stage leaves
// everything to the default.
TEST_F(ViewerWindowTest, HeaderDrawingStages) {
  const HWND header = reinterpret_cast<HWND>(SendMessageW(v().FListWnd, LVM_GETHEADER, 0, 0));
  RECT item{};
  SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  // At least 20 pixels of width keep the probes at left + 1, left + 3 and right - 1 on distinct
  // pixels.
  ASSERT_GT(item.right - item.left, 20);
  MemoryCanvas canvas(item.right + 10, item.bottom + 10);
  NMCUSTOMDRAW draw{};
  draw.hdr = {header, 0, static_cast<UINT>(NM_CUSTOMDRAW)};
  draw.hdc = canvas.dc();
  draw.rc = item;
  draw.dwItemSpec = 1;

  draw.dwDrawStage = CDDS_PREPAINT;
  EXPECT_EQ(Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), CDRF_NOTIFYITEMDRAW);
  EXPECT_EQ(GetPixel(canvas.dc(), (item.left + item.right) / 2, item.top + 1), v().FHeaderBackColor);

  FillSolidForTest(canvas.dc(), item, RGB(1, 2, 3));
  draw.dwDrawStage = CDDS_ITEMPREPAINT;
  EXPECT_EQ(Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), CDRF_SKIPDEFAULT);
  // Left of the text inset the back colour; the sunken edge on the right and bottom, not the left.
  EXPECT_EQ(GetPixel(canvas.dc(), item.left + 1, item.top + 1), v().FHeaderBackColor);
  EXPECT_NE(GetPixel(canvas.dc(), item.right - 1, item.top + 1), v().FHeaderBackColor);
  EXPECT_NE(GetPixel(canvas.dc(), item.left + 3, item.bottom - 1), v().FHeaderBackColor);
  EXPECT_EQ(GetPixel(canvas.dc(), item.left, item.top + 1), v().FHeaderBackColor);

  draw.dwDrawStage = CDDS_POSTPAINT;  // left to the default procedure
  EXPECT_EQ(Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), CDRF_DODEFAULT);
}

// ----- commands -----

TEST_F(ViewerWindowTest, FiltersCommandTogglesTheBand) {
  // The fixture starts with the filter band shown. Hiding it moves the list up by the band height
  // plus its gap, to the same top as the text pane, and showing it again restores the old top.
  ASSERT_TRUE(v().FFilterRowVisible);
  const int withBand = test::ChildRect(v().FListWnd).top;
  Send(WM_COMMAND, cmdFilters, 0);
  EXPECT_FALSE(v().FFilterRowVisible);
  const int withoutBand = test::ChildRect(v().FListWnd).top;
  EXPECT_EQ(withBand - withoutBand, v().GetFilterRowHeight() + v().GetFilterRowGap());
  EXPECT_EQ(withoutBand, test::ChildRect(v().FTextWnd).top);
  Send(WM_COMMAND, cmdFilters, 0);
  EXPECT_TRUE(v().FFilterRowVisible);
  EXPECT_EQ(test::ChildRect(v().FListWnd).top, withBand);
}

TEST_F(ViewerWindowTest, SelectAllSelectsTheWholeTextEvenOnTheGridTab) {
  SetWindowTextW(v().FTextWnd, L"some source text");
  // The command is sent while the grid tab is current, yet it still selects in the text pane.
  Send(WM_COMMAND, cmdSelectAll, 0);
  CHARRANGE range{};
  SendMessageW(v().FTextWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.cpMin, 0);
  EXPECT_GE(range.cpMax, 16);  // the rich edit counts its final paragraph mark too
}

// Dark sets mode 1 and turns dark on, and Light sets mode 0. Following the host sets mode 2, and
// in this environment that leaves dark off.
TEST_F(ViewerWindowTest, ThemeCommandsSetTheMode) {
  struct Case {
    int command, mode;
    bool dark;
  };
  for (const Case& c : {Case{cmdThemeDark, 1, true}, Case{cmdThemeLight, 0, false}, Case{cmdThemeFollowHost, 2, false}}) {
    EXPECT_EQ(Send(WM_COMMAND, c.command, 0), 0);
    EXPECT_EQ(v().FThemeMode, c.mode);
    EXPECT_EQ(v().FDarkActive, c.dark);
  }
}

// These ids fall in the gaps of the menus above: 3006 and 3015 appear in none of them, 3025 is one
// past the last theme id, and 0 and 5000 are outside the range. None of them is handled, and the
// theme mode stays at its starting value of 2.
TEST_F(ViewerWindowTest, UnknownCommandsDoNothing) {
  for (int id : {0, 3006, 3015, 3025, 5000}) {
    EXPECT_EQ(Send(WM_COMMAND, id, 0), 0);
  }
  EXPECT_TRUE(IsWindow(viewer_.Window()));
  EXPECT_EQ(v().FThemeMode, 2);
}

}  // namespace
}  // namespace quorin
