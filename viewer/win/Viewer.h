// TXmlViewer: the one object behind each viewer window. The class is declared here whole; its
// methods are defined across viewer/win/*.cpp, one concern per file (see the blocks below).
//
// The main window owns the viewer: it is freed at the window's WM_NCDESTROY. The viewer owns the
// document, the fonts, the brush, the flat-level menu, the filter edits and every string and array of
// its fields. All of it runs on the host's GUI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "viewer/core/XmlEncoding.h"
#include "xmlsource/XmlSource.h"
#include "xml/Dom.h"

namespace quorin {

// The position maps of the Text tab (an alias the display-text engine declares the same way).
using TIntegerArray = std::vector<std::int32_t>;

// The table model's cell references, parallel to FCells (an alias may be repeated where the table
// builders declare it too).
using TXmlCellRefRow = std::vector<TXmlCellRef>;
using TXmlCellRefRows = std::vector<TXmlCellRefRow>;

// ---------------------------------------------------------------------------------------------
// Identifiers shared by the viewer's windows.

inline constexpr wchar_t kViewerClassName[] = L"QuorinViewer";

inline constexpr int kTreeId = 101;
inline constexpr int kTabId = 102;
inline constexpr int kListId = 103;
inline constexpr int kTextId = 104;
inline constexpr int kStatusId = 105;
inline constexpr int kFilterEditIdBase = 2000;  // filter edit of column c: 2000 + c
inline constexpr int kCellEditId = 4000;

inline constexpr UINT_PTR kFilterTimerId = 1;    // 150 ms after the last filter keystroke
inline constexpr UINT_PTR kColorizeTimerId = 2;  // 40 ms after the text pane scrolls or resizes

// Context-menu commands.
enum : int {
  cmdCopyCell = 3001,  // "Copy cell" (grid), "Copy" (text)
  cmdCopyRows = 3002,
  cmdCopyXPath = 3003,
  cmdShowSameSiblings = 3004,
  cmdFilters = 3005,
  cmdFormat = 3007,
  cmdLocate = 3008,
  cmdSelectAll = 3009,
  cmdCopyColumn = 3010,
  cmdHideColumn = 3011,
  cmdShowAllColumns = 3012,
  cmdEditMode = 3013,
  cmdSave = 3014,
  cmdFlatLevel0 = 3015,  // items of the flat-level menu, which takes its choice back directly
  cmdFlatLevel1 = 3016,
  cmdFlatLevel2 = 3017,
  cmdDeleteRow = 3018,
  cmdDeleteColumn = 3019,
  cmdSelectCorrespondingItem = 3020,
  cmdInsertRowBelow = 3021,
  cmdThemeFollowHost = 3022,
  cmdThemeLight = 3023,
  cmdThemeDark = 3024,
};

// Raised by the constructor; CreateViewerWindow logs the message (8-bit text in the ANSI code page).
class ViewerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An owned GDI object (font, brush): deleted with DeleteObject when replaced or destroyed.
template <class Handle>
class OwnedGdiObject {
 public:
  OwnedGdiObject() = default;
  ~OwnedGdiObject() { reset(); }
  OwnedGdiObject(const OwnedGdiObject&) = delete;
  OwnedGdiObject& operator=(const OwnedGdiObject&) = delete;

  Handle get() const { return handle_; }
  operator Handle() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset(Handle handle = nullptr) {
    if (handle_ != nullptr && handle_ != handle) DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

// An owned menu: destroyed with DestroyMenu (which also destroys its submenus).
class OwnedMenu {
 public:
  OwnedMenu() = default;
  explicit OwnedMenu(HMENU menu) : menu_(menu) {}
  ~OwnedMenu() { reset(); }
  OwnedMenu(const OwnedMenu&) = delete;
  OwnedMenu& operator=(const OwnedMenu&) = delete;

  HMENU get() const { return menu_; }
  operator HMENU() const { return menu_; }
  void reset(HMENU menu = nullptr) {
    if (menu_ != nullptr && menu_ != menu) DestroyMenu(menu_);
    menu_ = menu;
  }

 private:
  HMENU menu_ = nullptr;
};

class TXmlViewer final {
 public:
  // Builds the whole viewer: settings, file, window class, main window and child controls, the first
  // tree and table; the window is visible and the focus on the tree when it returns. On failure it
  // has released everything it built (its window included) and raises ViewerError ("Cannot parse
  // XML", "Cannot create viewer") or whatever else failed.
  TXmlViewer(HWND parentWin, const std::u16string& fileName, int showFlags);
  // Kills the timers, discards an open cell editor, writes back the settings that changed and
  // releases what the viewer owns. It does not destroy the main window: on the normal path the
  // window is already being destroyed (WM_NCDESTROY).
  ~TXmlViewer();
  TXmlViewer(const TXmlViewer&) = delete;
  TXmlViewer& operator=(const TXmlViewer&) = delete;

  // ===== Fields, in declaration order. Every field starts zero; the constructor sets the rest. =====

  HWND FMainWnd = nullptr;    // class "QuorinViewer", child of the host's viewer window
  HWND FTreeWnd = nullptr;    // tree view, id 101
  HWND FTabWnd = nullptr;     // tab control, id 102: parent of list, rich edit, filter edits
  HWND FListWnd = nullptr;    // list view, id 103
  HWND FTextWnd = nullptr;    // rich edit, id 104
  HWND FStatusWnd = nullptr;  // status bar, id 105
  HWND FCellEditWnd = nullptr;  // open cell editor, 0 when none
  WNDPROC FOldTabProc = nullptr;
  WNDPROC FOldTreeProc = nullptr;
  WNDPROC FOldListProc = nullptr;
  WNDPROC FOldTextProc = nullptr;
  WNDPROC FOldStatusProc = nullptr;
  WNDPROC FOldCellEditProc = nullptr;
  WNDPROC FOldFilterEditProc = nullptr;  // taken from the first filter edit subclassed
  OwnedGdiObject<HFONT> FFont;           // normal font of all controls
  OwnedGdiObject<HFONT> FBoldFont;       // bold font of the list header
  OwnedGdiObject<HBRUSH> FFilterBrush;   // filter background
  std::unique_ptr<xml::Document> FDoc;   // edited in step with FSource
  TXmlEncodingInfo FEncodingInfo;        // encoding and BOM as read; its text is released once FSource holds it
  std::u16string FFileName;
  std::u16string FSource;  // the authoritative source text
  TXmlSyntaxSpans FSyntaxSpans;
  TXmlNodeSpans FNodeSpans;
  int FDisplayFrom = 0;  // source offset where the Text tab's text starts
  bool FDisplayMapValid = false;
  bool FSpansValid = false;  // the spans belong to FSource
  bool FTextStale = false;   // the Text tab must be filled again before it is shown
  TIntegerArray FDisplayToSource;
  TIntegerArray FSourceToDisplay;
  std::vector<xml::Node*> FTreeNodes;  // node of each tree item (the item's lParam is the index)
  std::vector<HTREEITEM> FTreeItems;   // the item of each entry of FTreeNodes
  int FTreeNodeCount = 0;              // used entries of FTreeNodes
  std::vector<std::vector<std::u16string>> FCells;  // [row][column]
  TXmlCellRefRows FCellRefs;                        // [row][column]
  std::vector<xml::Node*> FRowNodes;                // node of each model row
  std::vector<int> FVisibleRows;                    // model row shown by each list item
  int FSortColumn = 0;  // -1 none
  bool FSortDescending = false;
  int FFlatViewLevel = 0;      // 0..2
  int FFlatViewLevelRead = 0;  // as read, unclamped
  OwnedMenu FFlatLevelMenu;    // "0", "1", "2", shown from status part 2
  bool FDecimalAlign = false;
  bool FUnfoldOnLoad = false;
  std::vector<int> FIntPartWidths;
  std::vector<bool> FColHasFraction;
  std::vector<bool> FColDecimalAligned;
  int FCurRow = 0;  // current cell: visible row (list item index)
  int FCurCol = 0;  // current cell: column
  std::u16string FLastSearchText;
  int FLastSearchFlags = 0;
  int FSearchRow = 0;
  int FSearchCol = 0;
  int FSearchPos = 0;  // 1-based character index
  int FSplitterX = 0;  // tree pane width in pixels
  int FDpi = 0;        // 96 = 100 %
  bool FSplitterDragging = false;
  int FFontSize = 0;  // font height in pixels at 96 DPI, negative
  int FSplitterPosRead = 0;
  int FFontSizeRead = 0;
  int FTabNoRead = 0;
  int FCurrentTab = 0;  // 0 "Grid", 1 "Text"
  int FThemeMode = 0;   // 0 light, 1 dark, 2 follow the host
  int FThemeModeRead = 0;
  bool FFilterRowRead = false;
  bool FFormatTextRead = false;
  bool FDarkActive = false;
  bool FFilterRowVisible = false;
  bool FFormatText = false;
  bool FIgnoreTreeSelChange = false;  // selection changes made by code build no table
  bool FEditMode = false;
  bool FModified = false;  // FSource differs from the file
  // The text would not encode back to the file's bytes (an invalid UTF-8 sequence after a mark, an
  // odd last UTF-16 byte, an ANSI file its code page does not preserve), or was not compared with
  // them: edit mode is refused, so nothing is ever written.
  bool FReadOnly = false;
  bool FInEndCellEdit = false;
  bool FInCloseQuery = false;
  bool FFlatActive = false;
  bool FHostDark = false;        // show flag 0x80
  bool FHostDarkNative = false;  // show flag 0x100
  bool FUpdating = false;        // table update in progress, list redraw off
  bool FSettingFilterText = false;
  int FEditRow = 0;
  int FEditCol = 0;
  std::u16string FSameNameFilter;  // element name for the next table build only
  std::u16string FViewMode;        // "TABLE", "SAME", "SINGLE" or "FLAT"
  std::vector<HWND> FFilterEdits;  // per column, 0 until created
  std::vector<std::u16string> FFilterTexts;
  std::vector<RECT> FFilterRects;
  std::vector<bool> FFilterShown;
  int FFirstFilterCol = 0;
  int FLastFilterCol = 0;
  std::vector<int> FColLefts;
  std::vector<int> FColWidths;
  bool FColGeometryValid = false;
  COLORREF FTextColor = 0;
  COLORREF FBackColor = 0;
  COLORREF FBackColor2 = 0;
  COLORREF FHeaderTextColor = 0;
  COLORREF FHeaderBackColor = 0;
  COLORREF FFilterTextColor = 0;
  COLORREF FFilterBackColor = 0;
  COLORREF FCurrentCellBackColor = 0;
  COLORREF FSelectionTextColor = 0;
  COLORREF FSelectionBackColor = 0;
  COLORREF FSplitterColor = 0;

  // ===== Layout and status bar (Layout.cpp, StatusBar.cpp) =====

  void LayoutPanes();
  void UpdateStatusBar();
  void UpdateCellStatus();
  void LayoutStatusParts();

  // ===== Tree pane (TreePane.cpp) =====

  HTREEITEM AddTreeNode(HTREEITEM parentItem, xml::Node* node);
  void EnsureTreeChildren(HTREEITEM item);
  void AddChildNodes(HTREEITEM item, xml::Node* node);
  void BuildTree();
  xml::Node* GetSelectedNode();
  HTREEITEM FindTreeItemForNode(xml::Node* node);
  void RevealNode(xml::Node* node);
  HTREEITEM FindChildItemForNode(HTREEITEM parentItem, const xml::Node* node);
  void SelectCorrespondingItem(int visibleRow);
  void ShowSameSiblings();

  // ===== Appearance: scaling, measuring, fonts, colours, themes, DPI (Appearance*.cpp) =====

  int ScaleByDpi(int n) const;
  int UnscaleByDpi(int n) const;
  int ScaleByFont(int n) const;
  int UnscaleByFont(int n) const;
  int GetFontPixelHeight() const;
  int GetFontTextHeight(HWND wnd) const;
  int GetTextWidthIn(HWND wnd, const std::u16string& text) const;
  int GetStatusPartWidth(const std::u16string& text, int minWidth) const;
  int GetFilterRowHeight() const;
  int GetFilterRowGap() const;
  int GetStatusBarHeight() const;
  int GetSplitterWidth() const;
  void CreateFonts();
  void ApplyFonts();
  void LoadColors();
  void ApplyThemeToControls();
  void UpdateThemeMode();
  void SetThemeMode(int mode);
  void HostParamsChanged(int showFlags);
  void ChangeDpi(int newDpi);
  void SetFontSize(int newSize);

  // ===== Table model and views =====

  bool BuildFlatTable(xml::Node* node, int level);
  void BuildTable(xml::Node* node);
  void RebuildTableForSelection();
  void SetFlatViewLevel(int level);
  void ShowFlatLevelMenu();

  // ===== Filters =====

  void ResetFilters();
  HWND GetFilterEdit(int col);
  void FilterEditChanged(int col);
  void StartFilterTimer();
  void LayoutFilterEdits();
  // The strip above the list that the filter edits lie in, in tab-control client coordinates;
  // false while the band is not shown (filters off, or the Text tab).
  bool GetFilterBandRect(RECT& band);
  void ApplyFilter();

  // ===== Sorting and search =====

  void ToggleSortColumn(int col);
  void SortRows();
  void RestoreRowOrder();
  int SearchText(const std::u16string& text, int flags);  // 0 found and selected, 1 not

  // ===== Grid presentation and column geometry =====

  void AutoSizeColumns(bool resize);
  void AutoSizeColumnsLocked();
  void UpdateDecimalAlignment();
  LRESULT DrawGridCell(NMLVCUSTOMDRAW* draw);
  void InvalidateColumnGeometry();
  void CacheColumnGeometry();
  bool GetColumnRect(int col, RECT& rect);
  bool GetColumnRectInTab(int col, const RECT& clip, RECT& rect);
  void HitTestCell(POINT screenPoint);
  void EnsureCellVisible();

  // ===== Text tab =====

  void ShowSourceText(xml::Node* node);
  void EnsureSourceSpans();
  bool FindNodeSourceRange(xml::Node* node, int& startPos, int& endPos);
  int DisplayToSourceOffset(int displayPos);
  void ColorizeVisibleText();
  void StartColorizeTimer();
  void LocateInTree();

  // ===== Cell editing, saving and closing =====

  // The cell the open editor was opened on: its commit writes to that node even when the table
  // has been rebuilt under an editor that holds a refused value.
  TXmlCellRef FEditCellRef;

  void GetCellRef(int row, int col, TXmlCellRef& ref);
  void BeginCellEdit(int row, int col);
  void EndCellEdit(bool commit);
  void ToggleEditMode();
  // Moves an open editor over its cell again, after the columns and rows changed their size.
  void FitCellEditor();
  bool CommitCellValue(int row, int col, const std::u16string& newValue);
  bool SaveFile();
  bool CloseQuery();
  void SetEditStatus(const std::u16string& text);

  // ===== Structural edits =====

  void InsertRowBelow();
  void DeleteRow();
  void DeleteColumn();
  void GetHeaderText(int col, std::u16string& text);
  xml::Node* ResolveCellTarget(const TXmlCellRef& ref, const std::u16string& headerText);

  // ===== Clipboard copies and column hiding =====

  void CopyCell();
  void CopySelectedColumnCells();
  void CopyRows();
  void CopyColumn();
  void CopyXPath();
  void HideColumn(int col);
  void ShowAllColumns();

  // ===== Keyboard and focus =====

  bool HandleKeyDown(UINT key);
  bool ForwardKeyToHost(UINT key);
  void ToggleFocus();
  bool IsGridFocus(HWND wnd);
  bool SortByDigitKey(UINT key);              // Ctrl+digit; false when the column does not exist
  void MoveCurrentCell(UINT key, bool toEdge);  // arrow keys in the list

 private:
  // Construction in its order (ViewerConstruction.cpp).
  void ReadSettingsAndFile(HWND parentWin, const std::u16string& fileName, int showFlags);
  void CreateMainWindow(HWND parentWin);
  void CreateChildControls();
  void ShowContent();
  void ShowStartingTabPane();
  // The constructor's failure path: the main window destroyed without freeing the viewer.
  void AbandonMainWindow() noexcept;
  // The destructor's steps; also run on the constructor's failure path.
  void ReleaseAll() noexcept;
  void WriteBackSettings();
};

// ---------------------------------------------------------------------------------------------
// Window class and procedures.

// The class atom, 0 until "QuorinViewer" has been registered (once per process).
extern ATOM ViewerClassAtom;
void RegisterViewerClass();
// The module the viewer's code lives in (the plugin DLL, or a test program linking it directly).
HINSTANCE ViewerModuleInstance();

LRESULT CALLBACK ViewerWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TreeWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TabWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StatusWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GridTextWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK FilterEditWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK CellEditWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

void PaintTabs(TXmlViewer& viewer, HWND tabWnd);
void PaintStatusBar(TXmlViewer& viewer, HWND statusWnd);

// Sets or clears the check mark of the item with that command id.
void SetMenuCheck(HMENU menu, int commandId, bool checked);

// ---------------------------------------------------------------------------------------------
// Plain routines of the tree pane and the appearance (TreePane.cpp, Appearance*.cpp).

// The item's lParam, or -1.
LPARAM GetTreeItemParam(HWND treeWnd, HTREEITEM item);

int ScaleValueToDpi(int value, int dpi);
int GetWindowDpi(HWND wnd);
void SetDarkWindowTheme(HWND wnd, bool dark);
void ClearWindowTheme(HWND wnd);
void DrawSortArrow(HDC dc, const RECT& rect, bool descending, int dpi, COLORREF color);

}  // namespace quorin
