// The viewer's construction (settings, file, main window, child controls, first tree and table),
// its destruction (timers, open editor, settings written back, owned resources) and the window
// class.
#include <cstdint>
#include <string>
#include <utility>

#include <richedit.h>

#include "plugin/Settings.h"
#include "viewer/win/FlagGuard.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/ViewerCreation.h"
#include "viewer/win/XmlFile.h"
#include "xml/Utf.h"

namespace quorin {

ATOM ViewerClassAtom = 0;

namespace {

// The selection stays highlighted while the grid, the text or a filter has the focus, so the node
// the table shows is always marked; no root line or button for the document item.
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS;
constexpr DWORD kTabStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_REPORT;
constexpr DWORD kTextStyle = WS_CHILD | WS_VSCROLL | WS_HSCROLL | ES_READONLY | ES_AUTOHSCROLL |
                             ES_AUTOVSCROLL | ES_MULTILINE;
constexpr DWORD kStatusStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kMainStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // shown at the end

// Column dragging is left out: the header drawing, the hit tests and the filter edits all work in
// the columns' index order, which a dragged header would no longer show.
constexpr DWORD kListExStyle = LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT;

int ClampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

WNDPROC Subclass(HWND wnd, WNDPROC proc) {
  if (wnd == nullptr) return nullptr;
  return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

void RestoreProcedure(HWND wnd, WNDPROC previous) noexcept {
  if (wnd != nullptr && previous != nullptr && IsWindow(wnd)) {
    SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  }
}

HWND CreateControl(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent, int id, int size) {
  return CreateWindowExW(exStyle, className, nullptr, style, 0, 0, size, size, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ViewerModuleInstance(), nullptr);
}

void InsertTab(HWND tabWnd, int index, const wchar_t* caption) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption);
  SendMessageW(tabWnd, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

HINSTANCE ViewerModuleInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ViewerModuleInstance), &module);
  return module;
}

void RegisterViewerClass() {
  if (ViewerClassAtom != 0) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = ViewerWndProc;
  wc.hInstance = ViewerModuleInstance();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = kViewerClassName;
  // A failed registration leaves the atom 0: this construction fails and the next one tries again.
  ViewerClassAtom = RegisterClassExW(&wc);
}

void UnregisterViewerClass() {
  if (ViewerClassAtom == 0) return;
  UnregisterClassW(reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(ViewerClassAtom)), ViewerModuleInstance());
  ViewerClassAtom = 0;
}

TXmlViewer::TXmlViewer(HWND parentWin, const std::u16string& fileName, int showFlags) {
  try {
    ReadSettingsAndFile(parentWin, fileName, showFlags);
    // Process-wide preparations; their results are not needed: a missing control stays 0.
    LoadLibraryW(L"Msftedit.dll");
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES |
                                                        ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterViewerClass();
    CreateMainWindow(parentWin);
    CreateChildControls();
    ShowContent();
  } catch (...) {
    AbandonMainWindow();
    ReleaseAll();
    throw;
  }
}

// Runs inside the window's WM_NCDESTROY, where nothing may escape.
TXmlViewer::~TXmlViewer() { ReleaseAll(); }

void TXmlViewer::AbandonMainWindow() noexcept {
  if (FMainWnd == nullptr) return;
  // Without a viewer the subclass procedures no longer reach the controls' own procedures, which
  // free the controls' data when they are destroyed: those are put back first.
  RestoreProcedure(FTreeWnd, FOldTreeProc);
  RestoreProcedure(FTabWnd, FOldTabProc);
  RestoreProcedure(FListWnd, FOldListProc);
  RestoreProcedure(FTextWnd, FOldTextProc);
  RestoreProcedure(FStatusWnd, FOldStatusProc);
  for (HWND edit : FFilterEdits) RestoreProcedure(edit, FOldFilterEditProc);
  // Cleared first, so the window's last message finds no viewer to free.
  SetWindowLongPtrW(FMainWnd, GWLP_USERDATA, 0);
  DestroyWindow(FMainWnd);
}

void TXmlViewer::ReadSettingsAndFile(HWND parentWin, const std::u16string& fileName, int showFlags) {
  FFileName = fileName;
  const std::int64_t limit = ReadSetting(settings::kMaxFileSize);
  // The parse's text is kept as UTF-8, half the size, and widened only if the second read fails.
  std::string parsedText;
  if (!LoadXmlDocument(FFileName, limit, FDoc, FEncodingInfo, &parsedText)) throw ViewerError("Cannot parse XML");
  FSource.clear();
  // A text that would not be saved back to the file's own bytes is shown, but never edited: a save
  // would change the file far from any edit.
  bool encodesBackExactly = false;
  if (!LoadSourceText(FFileName, limit, FEncodingInfo, FSource, encodesBackExactly)) {
    // Nothing compared this text with the file's bytes (the answer stays false), and it keeps no
    // unpaired surrogate.
    FSource = xml::Utf8ToUtf16(parsedText);
  }
  FReadOnly = !encodesBackExactly;
  // From here on FSource is the one copy of the text: for a large file the parse's copy would hold
  // the file's size again for the viewer's whole life.
  std::string().swap(parsedText);
  FSpansValid = false;
  FTextStale = true;

  FDpi = GetWindowDpi(parentWin);  // the viewer's own window does not exist yet
  FFontSize = ReadSetting(settings::kFontSize);
  if (FFontSize > -10) FFontSize = -14;
  FFontSizeRead = FFontSize;

  const int splitter = ReadSetting(settings::kSplitterPosition);
  FSplitterPosRead = splitter;
  FSplitterX = ScaleByFont(splitter);
  if (FSplitterX < ScaleByFont(110)) FSplitterX = ScaleByFont(200);
  FSplitterDragging = false;

  FThemeMode = ClampInt(ReadSetting(settings::kDarkTheme), 0, 2);
  FThemeModeRead = FThemeMode;
  FHostDark = (showFlags & 0x80) != 0;
  FHostDarkNative = (showFlags & 0x100) != 0;
  FDarkActive = FThemeMode == 1 || (FThemeMode == 2 && FHostDark);

  FFilterRowVisible = ReadSetting(settings::kFilterRow) != 0;
  FFilterRowRead = FFilterRowVisible;
  FFormatText = ReadSetting(settings::kFormatText) != 0;
  FFormatTextRead = FFormatText;
  FDecimalAlign = ReadSetting(settings::kDecimalAlign) != 0;
  FTabNoRead = ClampInt(ReadSetting(settings::kTabNo), 0, 1);
  FCurrentTab = FTabNoRead;
  FFlatViewLevelRead = ReadSetting(settings::kFlatViewLevel);
  FFlatViewLevel = ClampInt(FFlatViewLevelRead, 0, 2);

  FFlatLevelMenu.reset(CreatePopupMenu());
  AppendMenuW(FFlatLevelMenu, MF_STRING, cmdFlatLevel0, L"0");
  AppendMenuW(FFlatLevelMenu, MF_STRING, cmdFlatLevel1, L"1");
  AppendMenuW(FFlatLevelMenu, MF_STRING, cmdFlatLevel2, L"2");

  const std::int64_t unfoldLimit = ReadSetting(settings::kMaxUnfoldSize);
  const std::int64_t size = GetFileSize64(FFileName);
  FUnfoldOnLoad = unfoldLimit == 0 || (size >= 0 && size < unfoldLimit);

  FEditMode = false;
  FModified = false;
  FCellEditWnd = nullptr;
  FOldFilterEditProc = nullptr;
  FFirstFilterCol = -1;
  FLastFilterCol = -1;
  FColGeometryValid = false;
  FSortColumn = -1;
  FCurRow = 0;
  FCurCol = 0;
  FLastSearchText.clear();
  FLastSearchFlags = 0;
  FSearchRow = 0;
  FSearchCol = 0;
  FSearchPos = 1;
}

void TXmlViewer::CreateMainWindow(HWND parentWin) {
  RECT parent{};
  GetClientRect(parentWin, &parent);
  FMainWnd = CreateWindowExW(WS_EX_CONTROLPARENT, kViewerClassName, L"quorin", kMainStyle, 0, 0,
                             parent.right - parent.left, parent.bottom - parent.top, parentWin, nullptr,
                             ViewerModuleInstance(), nullptr);
  if (FMainWnd == nullptr) throw ViewerError("Cannot create viewer");
  // From here on the main window's messages reach this viewer.
  SetWindowLongPtrW(FMainWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TXmlViewer::CreateChildControls() {
  const int size = ScaleByDpi(100);  // LayoutPanes places them

  FTreeWnd = CreateControl(WC_TREEVIEWW, kTreeStyle, 0, FMainWnd, kTreeId, size);
  FOldTreeProc = Subclass(FTreeWnd, TreeWndProc);

  FTabWnd = CreateControl(WC_TABCONTROLW, kTabStyle, 0, FMainWnd, kTabId, size);
  FOldTabProc = Subclass(FTabWnd, TabWndProc);
  if (FTabWnd != nullptr) {
    InsertTab(FTabWnd, 0, L"Grid");
    InsertTab(FTabWnd, 1, L"Text");
    SendMessageW(FTabWnd, TCM_SETCURSEL, FTabNoRead, 0);  // sends no selection change
  }

  FListWnd = CreateControl(WC_LISTVIEWW, kListStyle, 0, FTabWnd, kListId, size);
  FOldListProc = Subclass(FListWnd, GridTextWndProc);
  if (FListWnd != nullptr) {
    DWORD exStyle = kListExStyle;
    if (ReadSetting(settings::kDisableGridLines) == 0) exStyle |= LVS_EX_GRIDLINES;
    SendMessageW(FListWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, exStyle);
    ClearWindowTheme(reinterpret_cast<HWND>(SendMessageW(FListWnd, LVM_GETHEADER, 0, 0)));
  }

  FTextWnd = CreateControl(MSFTEDIT_CLASS, kTextStyle, WS_EX_CLIENTEDGE, FTabWnd, kTextId, size);
  FOldTextProc = Subclass(FTextWnd, GridTextWndProc);
  if (FTextWnd != nullptr) {
    const LRESULT mask = SendMessageW(FTextWnd, EM_GETEVENTMASK, 0, 0);
    SendMessageW(FTextWnd, EM_SETEVENTMASK, 0, mask | ENM_SCROLL);
  }

  FStatusWnd = CreateStatusWindowW(kStatusStyle, nullptr, FMainWnd, kStatusId);
  FOldStatusProc = Subclass(FStatusWnd, StatusWndProc);
}

void TXmlViewer::ShowStartingTabPane() {
  const bool grid = FTabNoRead == 0;
  if (FListWnd != nullptr) ShowWindow(FListWnd, grid ? SW_SHOW : SW_HIDE);
  if (FTextWnd != nullptr) ShowWindow(FTextWnd, grid ? SW_HIDE : SW_SHOW);
}

void TXmlViewer::ShowContent() {
  CreateFonts();
  ApplyFonts();
  LayoutStatusParts();
  ShowStartingTabPane();
  LoadColors();

  // The selection changes of the first build must not build tables of their own.
  {
    FlagGuard ignore(FIgnoreTreeSelChange);
    BuildTree();
  }

  // The main window is still hidden, so this only marks the Text tab stale.
  RebuildTableForSelection();
  LayoutPanes();

  ShowStartingTabPane();
  if (FTabNoRead == 1) {
    if (FTextStale) ShowSourceText(GetSelectedNode());
    ColorizeVisibleText();
  }

  ShowWindow(FMainWnd, SW_SHOW);
  if (FTreeWnd != nullptr) InvalidateRect(FTreeWnd, nullptr, TRUE);
  if (FListWnd != nullptr) InvalidateRect(FListWnd, nullptr, TRUE);
  SetFocus(FTreeWnd);
}

void TXmlViewer::WriteBackSettings() {
  // Only what differs from the value read; a setting not read yet holds 0 in both.
  const int splitter = UnscaleByFont(FSplitterX);
  if (splitter >= 110 && splitter != FSplitterPosRead) WriteIniInt(settings::kSplitterPosition.key, splitter);
  if (FFontSize != FFontSizeRead) WriteIniInt(settings::kFontSize.key, FFontSize);
  if (FThemeMode != FThemeModeRead) WriteIniInt(settings::kDarkTheme.key, FThemeMode);
  if (FFilterRowVisible != FFilterRowRead) WriteIniInt(settings::kFilterRow.key, FFilterRowVisible ? 1 : 0);
  if (FFormatText != FFormatTextRead) WriteIniInt(settings::kFormatText.key, FFormatText ? 1 : 0);
  if (FFlatViewLevel != FFlatViewLevelRead) WriteIniInt(settings::kFlatViewLevel.key, FFlatViewLevel);
  if (FCurrentTab != FTabNoRead) WriteIniInt(settings::kTabNo.key, FCurrentTab);
}

void TXmlViewer::ReleaseAll() noexcept {
  if (FMainWnd != nullptr && IsWindow(FMainWnd)) {
    KillTimer(FMainWnd, kFilterTimerId);
    KillTimer(FMainWnd, kColorizeTimerId);
  }
  // Neither may stop the release: what remains is freed all the same, and a setting that cannot
  // be written is lost silently.
  try {
    EndCellEdit(false);  // an open cell editor is discarded, never committed
  } catch (...) {
  }
  try {
    WriteBackSettings();
  } catch (...) {
  }
  for (HWND edit : FFilterEdits) {
    if (edit != nullptr && IsWindow(edit)) DestroyWindow(edit);
  }
  FFilterEdits.clear();
  FFlatLevelMenu.reset();
  FFilterBrush.reset();
  FBoldFont.reset();
  FFont.reset();
  FDoc.reset();
}

}  // namespace quorin
