// The main window procedure on a real viewer: the splitter band and drag, Ctrl+wheel zoom, DPI
// changes, the virtual list's texts, tab switches, the background, the context menus and the
// commands behind them.
#include <gtest/gtest.h>

#include <richedit.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin/ViewerLink.h"
#include "tests/win/support/viewer_TestViewer.h"
#include "viewer/win/Commands.h"
#include "viewer/win/ContextMenus.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {
namespace {

using test::ProgramIni;
using test::TestViewer;

std::string Catalog() { return test::ViewerFixture(L"catalog.xml"); }

LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Holds the Ctrl key down for this thread's GetKeyState while it lives.
class CtrlHeld {
 public:
  explicit CtrlHeld(bool down) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(state);
  }
  ~CtrlHeld() { SetKeyboardState(saved_); }
  CtrlHeld(const CtrlHeld&) = delete;
  CtrlHeld& operator=(const CtrlHeld&) = delete;

 private:
  BYTE saved_[256];
};

int ClientWidth(HWND wnd) {
  RECT rect{};
  GetClientRect(wnd, &rect);
  return rect.right;
}

class ViewerWindowTest : public ::testing::Test {
 protected:
  ProgramIni ini_;
  TestViewer viewer_{Catalog()};
  TXmlViewer& v() { return *viewer_.get(); }
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) { return SendMessageW(viewer_.Window(), msg, wParam, lParam); }
};

TEST_F(ViewerWindowTest, SplitterBandIsInclusiveAtBothEnds) {
  const int x = v().FSplitterX;
  const int width = v().GetSplitterWidth();
  struct Case {
    int x;
    bool drags;
  };
  for (const Case& c : {Case{x - 1, false}, Case{x, true}, Case{x + width, true}, Case{x + width + 1, false}}) {
    SCOPED_TRACE(c.x - x);
    EXPECT_EQ(Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(c.x, 300)), 0);
    EXPECT_EQ(v().FSplitterDragging, c.drags);
    if (c.drags) {
      EXPECT_EQ(GetCapture(), viewer_.Window());
      EXPECT_EQ(Send(WM_LBUTTONUP, 0, Point(c.x, 300)), 0);
      EXPECT_FALSE(v().FSplitterDragging);
      EXPECT_NE(GetCapture(), viewer_.Window());
    }
    EXPECT_EQ(v().FSplitterX, x);
  }
}

TEST_F(ViewerWindowTest, DraggingStopsAtBothLimits) {
  const int width = ClientWidth(viewer_.Window());
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(v().FSplitterX, 10));
  Send(WM_MOUSEMOVE, MK_LBUTTON, Point(300, 10));
  EXPECT_EQ(v().FSplitterX, 300);
  EXPECT_EQ(test::ChildRect(v().FTreeWnd).right, 300);
  EXPECT_EQ(test::ChildRect(v().FTabWnd).left, 300 + v().GetSplitterWidth());
  Send(WM_MOUSEMOVE, MK_LBUTTON, Point(5, 10));
  EXPECT_EQ(v().FSplitterX, v().ScaleByFont(110));
  Send(WM_MOUSEMOVE, MK_LBUTTON, Point(-40, 10));  // a signed position left of the window
  EXPECT_EQ(v().FSplitterX, v().ScaleByFont(110));
  Send(WM_MOUSEMOVE, MK_LBUTTON, Point(width + 50, 10));
  EXPECT_EQ(v().FSplitterX, width - v().ScaleByFont(80));
  Send(WM_LBUTTONUP, 0, Point(width, 10));
  // Without a drag a move changes nothing.
  Send(WM_MOUSEMOVE, 0, Point(200, 10));
  EXPECT_EQ(v().FSplitterX, width - v().ScaleByFont(80));
}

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
    CtrlHeld ctrl(c.ctrl);
    Send(WM_MOUSEWHEEL, MAKEWPARAM(c.ctrl ? MK_CONTROL : 0, static_cast<WORD>(c.delta)), Point(400, 300));
    EXPECT_EQ(v().FFontSize, c.expected);
  }
}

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
      {2, 1, 64, LVIF_TEXT, L"untouched"}, {3, 0, 64, LVIF_TEXT, L"untouched"}, {-1, 0, 64, LVIF_TEXT, L"untouched"},
      {0, -1, 64, LVIF_TEXT, L"untouched"}, {0, 0, 64, LVIF_STATE, L"untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + "," + std::to_string(c.sub));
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
    EXPECT_EQ(Send(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST_F(ViewerWindowTest, TabSwitchShowsOnePaneAndKeepsTheTab) {
  NMHDR header{v().FTabWnd, static_cast<UINT_PTR>(kTabId), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(v().FTabWnd, TCM_SETCURSEL, 1, 0);
  EXPECT_EQ(Send(WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&header)), 0);
  EXPECT_EQ(v().FCurrentTab, 1);
  EXPECT_FALSE(IsWindowVisible(v().FListWnd));
  EXPECT_TRUE(IsWindowVisible(v().FTextWnd));

  SendMessageW(v().FTabWnd, TCM_SETCURSEL, 0, 0);
  Send(WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(v().FCurrentTab, 0);
  EXPECT_TRUE(IsWindowVisible(v().FListWnd));
  EXPECT_FALSE(IsWindowVisible(v().FTextWnd));
}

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

TEST_F(ViewerWindowTest, BackgroundIsTheSplitterColour) {
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 1000, 1000);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  EXPECT_EQ(GetPixel(dc, v().FSplitterX + 1, 5), v().FSplitterColor);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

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
  EXPECT_EQ(GetPixel(dc, 50, 50), GetSysColor(COLOR_WINDOW));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  DestroyWindow(bare);
  EXPECT_TRUE(IsWindow(viewer_.Window()));
}

// ----- context menus -----

struct Item {
  UINT id;  // 0 for a separator
  std::wstring text;
  bool checked;
  bool operator==(const Item&) const = default;
};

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

std::vector<Item> Tail(std::vector<Item> items) { return {items.end() - 4, items.end()}; }

std::vector<Item> ThemeItems(HMENU menu) { return Items(GetSubMenu(menu, GetMenuItemCount(menu) - 1)); }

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

// Closes the menu that TrackPopupMenu shows, from inside its modal loop.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  EndMenu();
}

void OpenAndCloseContextMenu(HWND main, LPARAM point) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, CloseMenu);
  SendMessageW(main, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(main), point);
  KillTimer(nullptr, timer);
}

POINT CentreOf(HWND wnd, const RECT& rect) {
  POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(wnd, &point);
  return point;
}

TEST_F(ViewerWindowTest, ContextMenuOnATreeItemSelectsIt) {
  const HWND tree = v().FTreeWnd;
  const auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  ASSERT_NE(root, nullptr);
  RECT rect{};
  std::memcpy(&rect, &root, sizeof root);  // the item goes in where the rectangle comes back
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
  const POINT point = CentreOf(tree, rect);
  SetFocus(v().FListWnd);
  OpenAndCloseContextMenu(viewer_.Window(), MAKELPARAM(point.x, point.y));
  EXPECT_EQ(GetFocus(), tree);
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), root);
}

TEST_F(ViewerWindowTest, ContextMenuFromTheKeyboardUsesTheWindowUnderThePointer) {
  // Pointer outside the viewer: the grid menu, the list takes the focus.
  SetCursorPos(1270, 1010);
  SetFocus(v().FTreeWnd);
  OpenAndCloseContextMenu(viewer_.Window(), -1);
  EXPECT_EQ(GetFocus(), v().FListWnd);
}

// ----- commands -----

TEST_F(ViewerWindowTest, FiltersCommandTogglesTheBand) {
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
  Send(WM_COMMAND, cmdSelectAll, 0);
  CHARRANGE range{};
  SendMessageW(v().FTextWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.cpMin, 0);
  EXPECT_GE(range.cpMax, 16);  // the rich edit counts its final paragraph mark too
}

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

TEST_F(ViewerWindowTest, UnknownCommandsDoNothing) {
  for (int id : {0, 3006, 3015, 3025, 5000}) {
    EXPECT_EQ(Send(WM_COMMAND, id, 0), 0);
  }
  EXPECT_TRUE(IsWindow(viewer_.Window()));
  EXPECT_EQ(v().FThemeMode, 2);
}

}  // namespace
}  // namespace quorin
