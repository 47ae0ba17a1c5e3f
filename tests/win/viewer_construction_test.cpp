// The viewer object on real windows: the window tree it builds, its fields after construction, the
// settings it reads and corrects, what it writes back when it closes, and the files it declines.
#include <gtest/gtest.h>

#include <richedit.h>

#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "plugin/ViewerLink.h"
#include "tests/win/support/viewer_TestViewer.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/ViewerCreation.h"
#include "viewer/win/WideString.h"

// While set, every allocation of this program's C++ code fails: the way to make a construction fail
// after its window exists, as running out of memory in the tree or the first table would.
std::atomic<bool> gFailAllocations{false};

// Global replacement for every plain new in the program: throws bad_alloc while the flag is set,
// otherwise allocates from the process heap; a zero size is raised to 1 so each call returns a
// distinct block.
void* operator new(std::size_t size) {
  if (gFailAllocations) throw std::bad_alloc();
  if (void* block = HeapAlloc(GetProcessHeap(), 0, size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
// Frees blocks with HeapFree on the same heap operator new uses; null is ignored.
void operator delete(void* block) noexcept {
  if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}
// Sized delete ignores the size and frees through the unsized form.
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace quorin {
namespace {

using test::ChildRect;
using test::ChildWindows;
using test::ProgramIni;
using test::TestViewer;
using test::ViewerFixture;
using test::WindowClass;

// The bytes of the catalog.xml fixture.
std::string Catalog() { return ViewerFixture(L"catalog.xml"); }

// Linear search of the parent's child windows by control ID; null when no child has that ID.
HWND ChildById(HWND parent, int id) {
  for (HWND child : ChildWindows(parent)) {
    if (GetDlgCtrlID(child) == id) return child;
  }
  return nullptr;
}

// The zeroed 64-character buffer returns an empty string if the tab has no text or the message
// fails.
std::wstring TabCaption(HWND tab, int index) {
  wchar_t text[64] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 64;
  SendMessageW(tab, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
  return text;
}

// Reads a menu item's caption by position into a zeroed 64-character buffer.
std::wstring MenuText(HMENU menu, int index) {
  wchar_t text[64] = {};
  GetMenuStringW(menu, index, text, 64, MF_BYPOSITION);
  return text;
}

TEST(ViewerWindowTree, ControlsHaveTheirClassesIdsStylesAndParents) {
  ProgramIni ini;
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  const HWND main = viewer.Window();

  EXPECT_EQ(WindowClass(main), L"QuorinViewer");
  EXPECT_EQ(GetParent(main), viewer.Parent());
  // 0x56000000 is WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN; only these bits are
  // required, others may be set.
  EXPECT_EQ(GetWindowLongW(main, GWL_STYLE) & 0x56000000, 0x56000000);  // child, clipping, visible
  EXPECT_EQ(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_CONTROLPARENT, WS_EX_CONTROLPARENT);
  wchar_t title[32] = {};
  GetWindowTextW(main, title, 32);
  EXPECT_STREQ(title, L"quorin");
  // The host gets exactly one child: the viewer's main window.
  EXPECT_EQ(ChildWindows(viewer.Parent()), std::vector<HWND>{main});

  struct Expected {
    HWND wnd;
    HWND parent;
    int id;
    const wchar_t* className;
    LONG style;
  };
  const Expected controls[] = {
      // The rich edit adjusts its scroll bars itself, so the bits the controls keep are checked;
      // the tree's style is checked whole below.
      {viewer->FTreeWnd, main, 101, L"SysTreeView32", 0x50000023},
      {viewer->FTabWnd, main, 102, L"SysTabControl32", 0x56000000},
      {viewer->FListWnd, viewer->FTabWnd, 103, L"SysListView32", 0x50001009},
      {viewer->FTextWnd, viewer->FTabWnd, 104, L"RICHEDIT50W", 0x400008C4},
      {viewer->FStatusWnd, main, 105, L"msctls_statusbar32", 0x50000000},
  };
  for (const Expected& c : controls) {
    SCOPED_TRACE(c.className);
    ASSERT_NE(c.wnd, nullptr);
    // The ID must be found under the listed parent: the grid and the text pane are children of the
    // tab control, not of the main window.
    EXPECT_EQ(ChildById(c.parent, c.id), c.wnd);
    EXPECT_EQ(GetParent(c.wnd), c.parent);
    // Class names are compared ordinally without case, so any casing of the listed name matches.
    EXPECT_EQ(CompareStringOrdinal(WindowClass(c.wnd).c_str(), -1, c.className, -1, TRUE), CSTR_EQUAL);
    // Masked check: every listed style bit must be set, and other bits may be too.
    EXPECT_EQ(GetWindowLongW(c.wnd, GWL_STYLE) & c.style, c.style);
  }
  // Buttons, lines and a selection that stays highlighted while another pane has the focus; no
  // line or button at the root for the document item: WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS |
  // TVS_HASLINES | TVS_SHOWSELALWAYS and nothing else, apart from the scroll bars the tree view
  // adds itself as its items need them.
  const DWORD treeStyle = static_cast<DWORD>(GetWindowLongW(viewer->FTreeWnd, GWL_STYLE));
  // Removing the scroll-bar bits first leaves an exact comparison for the tree's style.
  EXPECT_EQ(treeStyle & ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL), 0x50000023u);
  EXPECT_EQ(GetWindowLongW(viewer->FTextWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
  const DWORD listEx = static_cast<DWORD>(SendMessageW(viewer->FListWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  EXPECT_EQ(listEx & (LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
            static_cast<DWORD>(LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
  // The rich edit must send scroll notifications to its parent.
  EXPECT_NE(SendMessageW(viewer->FTextWnd, EM_GETEVENTMASK, 0, 0) & ENM_SCROLL, 0);

  // Every control is subclassed, the previous procedure kept.
  EXPECT_EQ(GetWindowLongPtrW(viewer->FTreeWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(TreeWndProc));
  EXPECT_EQ(GetWindowLongPtrW(viewer->FTabWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(TabWndProc));
  EXPECT_EQ(GetWindowLongPtrW(viewer->FListWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(GridTextWndProc));
  EXPECT_EQ(GetWindowLongPtrW(viewer->FTextWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(GridTextWndProc));
  EXPECT_EQ(GetWindowLongPtrW(viewer->FStatusWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(StatusWndProc));
  // Each saved previous procedure must be non-null, so the subclass can pass messages on.
  for (WNDPROC old : {viewer->FOldTreeProc, viewer->FOldTabProc, viewer->FOldListProc, viewer->FOldTextProc,
                      viewer->FOldStatusProc}) {
    EXPECT_NE(old, nullptr);
  }

  EXPECT_EQ(SendMessageW(viewer->FTabWnd, TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(TabCaption(viewer->FTabWnd, 0), L"Grid");
  EXPECT_EQ(TabCaption(viewer->FTabWnd, 1), L"Text");
  EXPECT_EQ(SendMessageW(viewer->FTabWnd, TCM_GETCURSEL, 0, 0), 0);
  // The status bar is split into six parts.
  EXPECT_EQ(SendMessageW(viewer->FStatusWnd, SB_GETPARTS, 0, 0), 6);

  // The starting tab's pane is shown, the viewer holds the focus on its tree.
  EXPECT_TRUE(IsWindowVisible(viewer->FListWnd));
  EXPECT_FALSE(IsWindowVisible(viewer->FTextWnd));
  EXPECT_EQ(GetFocus(), viewer->FTreeWnd);
  // The main window maps back to the very viewer object the test holds.
  EXPECT_EQ(ViewerFromWindow(main), viewer.get());
}

TEST(ViewerFields, ValuesAfterConstruction) {
  ProgramIni ini;
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  const TXmlViewer& v = *viewer.get();

  // Defaults with an empty settings file: no sort column, nothing being edited or dragged, and the
  // search starting at position 1 of row 0.
  EXPECT_EQ(v.FSortColumn, -1);
  EXPECT_FALSE(v.FSortDescending);
  EXPECT_EQ(v.FSearchPos, 1);
  EXPECT_EQ(v.FSearchRow, 0);
  EXPECT_EQ(v.FCurRow, 0);
  EXPECT_EQ(v.FCurCol, 0);
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_FALSE(v.FEditMode);
  EXPECT_FALSE(v.FModified);
  EXPECT_FALSE(v.FSplitterDragging);
  EXPECT_FALSE(v.FIgnoreTreeSelChange);
  EXPECT_EQ(v.FFileName, FromWide(viewer.FilePath().c_str()));
  EXPECT_EQ(v.FEncodingInfo.Encoding, u"UTF-8");
  EXPECT_EQ(v.FSource.substr(0, 5), u"<?xml");
  ASSERT_NE(v.FDoc, nullptr);
  EXPECT_GT(v.FDpi, 0);
  // Both the current and the read font size are -14, so a close without changes writes nothing.
  EXPECT_EQ(v.FFontSize, -14);
  EXPECT_EQ(v.FFontSizeRead, -14);
  EXPECT_EQ(v.FSplitterPosRead, 200);
  EXPECT_EQ(v.FThemeMode, 2);
  EXPECT_TRUE(v.FFilterRowVisible);
  EXPECT_TRUE(v.FFormatText);
  EXPECT_TRUE(v.FDecimalAlign);
  EXPECT_TRUE(v.FUnfoldOnLoad);
  EXPECT_NE(v.FFont.get(), nullptr);
  EXPECT_NE(v.FBoldFont.get(), nullptr);
  EXPECT_NE(v.FFilterBrush.get(), nullptr);

  // The flat-level menu has three items with IDs 3015 to 3017, captioned "0", "1" and "2".
  const HMENU levels = v.FFlatLevelMenu;
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(GetMenuItemCount(levels), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(GetMenuItemID(levels, i), static_cast<UINT>(3015 + i));
    EXPECT_EQ(MenuText(levels, i), std::wstring(1, static_cast<wchar_t>(L'0' + i)));
  }
}

// How each setting is read and corrected.
TEST(ViewerSettings, ReadValuesAreCorrected) {
  // One settings file and the values it must produce; the Read fields hold what was read, after
  // correction.
  struct Case {
    std::string lines;
    int fontSize, splitterUnscaled, themeMode, tab, flatLevel, flatLevelRead;
    bool filterRow, formatText, decimalAlign;
  };
  // Traced: font-size -9 falls back to -14 and splitter 50 to 200, while -20 and 300 are kept;
  // dark-theme 7 becomes 2 and -3 becomes 0; tab-no 4 becomes 1 and -1 becomes 0; FlatViewLevel 5
  // becomes 2 and -1 becomes 0, though the Read field keeps 5 and -1; "1 ; dark" reads as 1.
  const Case cases[] = {
      {"", -14, 200, 2, 0, 0, 0, true, true, true},
      {"font-size=-9\r\nsplitter-position=50\r\n", -14, 200, 2, 0, 0, 0, true, true, true},
      {"font-size=-20\r\nsplitter-position=300\r\n", -20, 300, 2, 0, 0, 0, true, true, true},
      {"font-size=-60\r\n", -60, 200, 2, 0, 0, 0, true, true, true},  // below the zoom range: kept
      {"dark-theme=7\r\ntab-no=4\r\nFlatViewLevel=5\r\n", -14, 200, 2, 1, 2, 5, true, true, true},
      {"dark-theme=-3\r\ntab-no=-1\r\nFlatViewLevel=-1\r\n", -14, 200, 0, 0, 0, -1, true, true, true},
      {"dark-theme=1 ; dark\r\nFlatViewLevel=1\r\n", -14, 200, 1, 0, 1, 1, true, true, true},
      {"filter-row=0\r\nformat-text=0\r\ndecimal-align=0\r\n", -14, 200, 2, 0, 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ProgramIni ini(c.lines);
    TestViewer viewer(Catalog());
    ASSERT_NE(viewer.get(), nullptr);
    const TXmlViewer& v = *viewer.get();
    EXPECT_EQ(v.FFontSize, c.fontSize);
    EXPECT_EQ(v.FFontSizeRead, c.fontSize);
    // The splitter setting is in font-independent units; the field holds it scaled by the font.
    EXPECT_EQ(v.FSplitterX, v.ScaleByFont(c.splitterUnscaled));
    EXPECT_EQ(v.FThemeMode, c.themeMode);
    EXPECT_EQ(v.FThemeModeRead, c.themeMode);
    EXPECT_EQ(v.FTabNoRead, c.tab);
    EXPECT_EQ(v.FCurrentTab, c.tab);
    EXPECT_EQ(v.FFlatViewLevel, c.flatLevel);
    // Unlike the other Read fields, the flat level's keeps the raw value, so a later close can
    // tell that the clamped value differs.
    EXPECT_EQ(v.FFlatViewLevelRead, c.flatLevelRead);
    EXPECT_EQ(v.FFilterRowVisible, c.filterRow);
    EXPECT_EQ(v.FFilterRowRead, c.filterRow);
    EXPECT_EQ(v.FFormatText, c.formatText);
    EXPECT_EQ(v.FFormatTextRead, c.formatText);
    EXPECT_EQ(v.FDecimalAlign, c.decimalAlign);
  }
}

TEST(ViewerSettings, DarkModeFollowsThemeAndShowFlags) {
  struct Case {
    const char* theme;
    int showFlags;
    bool dark, hostDark, native;
  };
  // In these cases, theme 2 follows the 0x80 show flag, theme 0 is never dark and theme 1 is
  // always dark; FHostDark follows 0x80 and FHostDarkNative follows 0x100, whatever the theme.
  const Case cases[] = {
      {"2", 0, false, false, false},      {"2", 0x80, true, true, false},  {"2", 0x180, true, true, true},
      {"2", 0x100, false, false, true},   {"0", 0x80, false, true, false}, {"1", 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.theme) + " " + std::to_string(c.showFlags));
    ProgramIni ini(std::string("dark-theme=") + c.theme + "\r\n");
    TestViewer viewer(Catalog(), c.showFlags);
    ASSERT_NE(viewer.get(), nullptr);
    EXPECT_EQ(viewer->FDarkActive, c.dark);
    EXPECT_EQ(viewer->FHostDark, c.hostDark);
    EXPECT_EQ(viewer->FHostDarkNative, c.native);
  }
}

TEST(ViewerSettings, UnfoldRuleComparesTheFileSizeWithTheLimit) {
  const std::string bytes = Catalog();
  const auto size = std::to_string(bytes.size());
  const auto sizePlusOne = std::to_string(bytes.size() + 1);
  struct Case {
    std::string limit;
    bool unfold;
  };
  // An equal limit does not unfold and one more byte does; 0 and a missing key always unfold, and
  // -1 never does.
  const Case cases[] = {{size, false}, {sizePlusOne, true}, {"0", true}, {"-1", false}, {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // An empty limit writes no line, so the key is absent.
    ProgramIni ini(c.limit.empty() ? "" : "max-unfold-size=" + c.limit + "\r\n");
    TestViewer viewer(bytes);
    ASSERT_NE(viewer.get(), nullptr);
    EXPECT_EQ(viewer->FUnfoldOnLoad, c.unfold);
  }
}

TEST(ViewerSettings, TabNoOneOpensOnTheTextPane) {
  ProgramIni ini("tab-no=1\r\n");
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  EXPECT_EQ(SendMessageW(viewer->FTabWnd, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(IsWindowVisible(viewer->FListWnd));
  EXPECT_TRUE(IsWindowVisible(viewer->FTextWnd));
  // The selected element's source is there already, coloured from the spans of the source text.
  EXPECT_FALSE(viewer->FTextStale);
  EXPECT_TRUE(viewer->FSpansValid);
  std::vector<wchar_t> text(GetWindowTextLengthW(viewer->FTextWnd) + 1);
  GetWindowTextW(viewer->FTextWnd, text.data(), static_cast<int>(text.size()));
  // The text pane starts at the document element's start tag, not at the XML declaration.
  EXPECT_EQ(std::wstring(text.data()).find(L"<catalog name=\"books\">"), 0u);
  // The focus stays on the tree even though the text tab is showing.
  EXPECT_EQ(GetFocus(), viewer->FTreeWnd);
}

TEST(ViewerWriteBack, NothingIsWrittenWhenNothingChanged) {
  // No settings, changed but valid settings, and out-of-range tab-no and format-text values: none
  // of them makes a close rewrite the file.
  for (const char* lines : {"", "font-size=-16\r\nsplitter-position=250\r\ndark-theme=0\r\ntab-no=1\r\n",
                            "tab-no=3\r\nfilter-row=0\r\nformat-text=7\r\n"}) {
    SCOPED_TRACE(lines);
    ProgramIni ini(lines);
    const std::string before = ini.Bytes();
    TestViewer viewer(Catalog());
    ASSERT_NE(viewer.get(), nullptr);
    viewer.Close();
    EXPECT_EQ(ini.Bytes(), before);
  }
}

TEST(ViewerWriteBack, CorrectedValuesAreWrittenBack) {
  ProgramIni ini("splitter-position=50\r\nFlatViewLevel=5\r\n");
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  viewer.Close();
  // The corrected splitter 50 is written back as 200 and FlatViewLevel 5 as 2.
  EXPECT_EQ(ini.Value(L"splitter-position"), L"200");
  EXPECT_EQ(ini.Value(L"FlatViewLevel"), L"2");
  // font-size and tab-no were never in the file and did not change, so they are not added.
  EXPECT_EQ(ini.Value(L"font-size"), L"<missing>");
  EXPECT_EQ(ini.Value(L"tab-no"), L"<missing>");
}

TEST(ViewerWriteBack, ChangedSettingsAreWrittenBack) {
  ProgramIni ini;
  TestViewer viewer(Catalog());
  ASSERT_NE(viewer.get(), nullptr);
  // The splitter is set in pixels for 260 units at the starting font.
  viewer->FSplitterX = viewer->ScaleByFont(260);
  viewer->FFontSize = -18;  // as a zoom leaves it; the splitter keeps its pixels
  viewer->FThemeMode = 1;
  viewer->FFilterRowVisible = false;
  viewer->FFormatText = false;
  viewer->FFlatViewLevel = 1;
  viewer->FCurrentTab = 1;
  // The font size has changed since the splitter was set, so the expected value is those pixels
  // unscaled at -18, not necessarily 260.
  const int expectedSplitter = viewer->UnscaleByFont(viewer->FSplitterX);
  viewer.Close();
  EXPECT_EQ(ini.Value(L"splitter-position"), std::to_wstring(expectedSplitter));
  EXPECT_EQ(ini.Value(L"font-size"), L"-18");
  EXPECT_EQ(ini.Value(L"dark-theme"), L"1");
  EXPECT_EQ(ini.Value(L"filter-row"), L"0");
  EXPECT_EQ(ini.Value(L"format-text"), L"0");
  EXPECT_EQ(ini.Value(L"FlatViewLevel"), L"1");
  EXPECT_EQ(ini.Value(L"tab-no"), L"1");
}

TEST(ViewerDeclines, AFileThatDoesNotParseLeavesNothingBehind) {
  // A broken file, an empty file and an unclosed element all fail to parse.
  const std::string files[] = {ViewerFixture(L"broken.xml"), "", "<a>"};
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes);
    // These settings would be corrected on load, so an unchanged file shows that nothing was read
    // back or written without a window.
    ProgramIni ini("FlatViewLevel=5\r\nsplitter-position=50\r\n");
    const std::string before = ini.Bytes();
    test::CapturedDebugLines log;
    TestViewer viewer(bytes);
    EXPECT_EQ(viewer.Window(), nullptr);
    EXPECT_TRUE(ChildWindows(viewer.Parent()).empty());
    // Exactly one debug line reports the failure.
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"quorin: Cannot parse XML"});
    EXPECT_EQ(ini.Bytes(), before);
  }
}

TEST(ViewerDeclines, MissingOrEmptyFileName) {
  ProgramIni ini;
  // An empty name and a path that does not exist both report a parse failure, not a creation
  // failure.
  for (const std::u16string& name : {std::u16string(), std::u16string(u"Z:\\no\\such\\file.xml")}) {
    test::CapturedDebugLines log;
    EXPECT_EQ(CreateViewerWindow(test::SharedParent(), name, 0), nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"quorin: Cannot parse XML"});
  }
  EXPECT_TRUE(ChildWindows(test::SharedParent()).empty());
}

TEST(ViewerDeclines, NoMainWindowMeansCannotCreateViewer) {
  ProgramIni ini;
  test::TempFolder folder;
  const std::wstring path = folder.File(L"file.xml");
  test::WriteFileBytes(path, Catalog());
  HWND gone = nullptr;
  {
    // The parent is destroyed at the end of this block, so gone is a stale handle.
    test::ParentWindow parent;
    gone = parent.Handle();
  }
  const std::string before = ini.Bytes();
  test::CapturedDebugLines log;
  EXPECT_EQ(CreateViewerWindow(gone, FromWide(path.c_str()), 0), nullptr);
  // The file parses, so the failure is reported at window creation.
  EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"quorin: Cannot create viewer"});
  EXPECT_EQ(ini.Bytes(), before);
}

// Allocations fail from the creation of the tree view (the second window a construction makes) until
// the first window is destroyed, which the failure path does before it reports.
class FailAllocationsAfterTheTree {
 public:
  // Hooks CBT events on this thread only, to see each window's creation and destruction.
  FailAllocationsAfterTheTree() { hook_ = SetWindowsHookExW(WH_CBT, Watch, nullptr, GetCurrentThreadId()); }
  // Clears the flag before unhooking, so allocations after the test succeed even if the failure
  // path never destroyed a window.
  ~FailAllocationsAfterTheTree() {
    gFailAllocations = false;
    UnhookWindowsHookEx(hook_);
  }
  FailAllocationsAfterTheTree(const FailAllocationsAfterTheTree&) = delete;
  FailAllocationsAfterTheTree& operator=(const FailAllocationsAfterTheTree&) = delete;
  // True once the second window creation on this thread has been seen.
  static bool Armed() { return tree_ != nullptr; }
  // The tree's window procedure when the main window was about to be destroyed.
  static WNDPROC TreeProcAtDestruction() { return treeProc_; }

 private:
  // On the second creation, the handle is kept and every allocation fails from then on; at the
  // first destruction while failing, allocation is allowed again and the tree's current procedure
  // is recorded.
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && ++created_ == 2) {
      tree_ = reinterpret_cast<HWND>(wParam);
      gFailAllocations = true;
    }
    if (code == HCBT_DESTROYWND && gFailAllocations) {
      gFailAllocations = false;
      treeProc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tree_, GWLP_WNDPROC));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  // Shared by all instances and never reset: the count covers every window this thread creates
  // while any hook is installed.
  static inline int created_ = 0;
  static inline HWND tree_ = nullptr;
  static inline WNDPROC treeProc_ = nullptr;
  HHOOK hook_ = nullptr;
};

TEST(ViewerDeclines, AFailureAfterTheWindowExistsRemovesIt) {
  ProgramIni ini("FlatViewLevel=1\r\n");
  const std::string before = ini.Bytes();
  test::TempFolder folder;
  const std::wstring path = folder.File(L"file.xml");
  test::WriteFileBytes(path, Catalog());
  test::ParentWindow parent;
  test::CapturedDebugLines log;
  HWND result = nullptr;
  {
    FailAllocationsAfterTheTree failing;
    result = CreateViewerWindow(parent.Handle(), FromWide(path.c_str()), 0);
    // The assertion sits inside the block, so the hook was still installed when the second window
    // appeared.
    ASSERT_TRUE(FailAllocationsAfterTheTree::Armed());
  }
  EXPECT_EQ(result, nullptr);
  // The controls get their own procedures back, which free their data as they are destroyed.
  EXPECT_NE(FailAllocationsAfterTheTree::TreeProcAtDestruction(), nullptr);
  // The tree's procedure at destruction is no longer TreeWndProc, so the subclass was undone
  // before the windows were destroyed.
  EXPECT_NE(FailAllocationsAfterTheTree::TreeProcAtDestruction(), TreeWndProc);
  EXPECT_TRUE(ChildWindows(parent.Handle()).empty());
  // The debug line names the exception that was thrown.
  EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"quorin: std::bad_alloc"});
  EXPECT_EQ(ini.Bytes(), before);
  // The class and the process are fine: the next file opens.
  TestViewer viewer(Catalog());
  EXPECT_NE(viewer.get(), nullptr);
}

TEST(ViewerLifetime, SeveralViewersShareTheClass) {
  ProgramIni ini;
  TestViewer first(Catalog(), 0, 640, 480);
  // The class atom is read after the first viewer; the second viewer must reuse it instead of
  // registering again.
  const ATOM atom = ViewerClassAtom;
  TestViewer second("<root><a/><a/></root>");
  ASSERT_NE(first.get(), nullptr);
  ASSERT_NE(second.get(), nullptr);
  EXPECT_NE(atom, 0);
  EXPECT_EQ(ViewerClassAtom, atom);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(GetParent(first.Window()), first.Parent());
  EXPECT_EQ(GetParent(second.Window()), second.Parent());
  first.Close();
  EXPECT_FALSE(IsWindow(first.Window()));
  // Closing the first viewer leaves the second's window and its lookup intact.
  EXPECT_TRUE(IsWindow(second.Window()));
  EXPECT_EQ(ViewerFromWindow(second.Window()), second.get());
}

TEST(ViewerLifetime, DestroyingTheHostWindowFreesTheViewer) {
  ProgramIni ini("splitter-position=50\r\n");
  auto viewer = std::make_unique<TestViewer>(Catalog(), 0, 640, 480);
  const HWND main = viewer->Window();
  ASSERT_NE(main, nullptr);
  DestroyWindow(viewer->Parent());
  EXPECT_FALSE(IsWindow(main));
  // The corrected splitter value appears in the file only because the viewer's destructor ran when
  // its host was destroyed.
  EXPECT_EQ(ini.Value(L"splitter-position"), L"200");  // the destructor ran
  viewer.reset();
}

TEST(ViewerLifetime, DestroyingTheHostWindowUnderAnOpenEditorLeavesTheFileAlone) {
  ProgramIni ini;
  auto viewer = std::make_unique<TestViewer>(Catalog(), 0, 640, 480);
  TXmlViewer& v = *viewer->get();
  const std::string before = test::ReadFileBytes(viewer->FilePath());
  v.FEditMode = true;
  // Opens an editor on row 0, column 2 and types a new value that is never committed.
  v.BeginCellEdit(0, 2);  // a title
  ASSERT_NE(v.FCellEditWnd, nullptr);
  SetWindowTextW(v.FCellEditWnd, L"Zeta");
  SetFocus(v.FCellEditWnd);
  const HWND main = viewer->Window();
  DestroyWindow(viewer->Parent());
  EXPECT_FALSE(IsWindow(main));
  // The file's bytes are unchanged: destroying the host does not save the uncommitted edit.
  EXPECT_EQ(test::ReadFileBytes(viewer->FilePath()), before);
  viewer.reset();
}

TEST(ViewerLifetime, ADocumentNestedDeeplyOpensAndCloses) {
  constexpr int kDepth = 100000;
  std::string bytes;
  // Seven bytes per level ("<e>" plus "</e>") fit within the eight reserved.
  bytes.reserve(kDepth * 8);
  for (int i = 0; i < kDepth; ++i) bytes += "<e>";
  for (int i = 0; i < kDepth; ++i) bytes += "</e>";
  ProgramIni ini;
  TestViewer viewer(bytes);
  ASSERT_NE(viewer.get(), nullptr);
  EXPECT_TRUE(IsWindowVisible(viewer.Window()));
  viewer.Close();
  // Closing leaves the host window with no children.
  EXPECT_TRUE(test::ChildWindows(viewer.Parent()).empty());
}

}  // namespace
}  // namespace quorin
