// The light and dark colour sets, the controls' window themes and the theme modes.
#include <richedit.h>

#include "plugin/Settings.h"
#include "viewer/core/ThemeRules.h"
#include "viewer/win/ColorSettings.h"
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

// Skips controls not yet created, so LoadColors can run before every window exists.
void Redraw(HWND wnd, UINT flags) {
  if (wnd != nullptr) RedrawWindow(wnd, nullptr, nullptr, flags);
}

constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

}  // namespace

// Reads the chosen set's key, falling back to that set's default.
COLORREF ReadColorSetting(const settings::ColorSetting& color, bool dark) {
  return static_cast<COLORREF>(ReadIniInt(ColorKey(color, dark), ColorDefault(color, dark)));
}

void TXmlViewer::LoadColors() {
  // The selected tab is read first and set again afterwards; it is -1 without a tab control, and
  // then nothing is set back.
  const LRESULT selectedTab = FTabWnd != nullptr ? SendMessageW(FTabWnd, TCM_GETCURSEL, 0, 0) : -1;

  const bool dark = FDarkActive;
  FTextColor = ReadColorSetting(settings::kTextColor, dark);
  FBackColor = ReadColorSetting(settings::kBackColor, dark);
  FBackColor2 = ReadColorSetting(settings::kBackColor2, dark);
  FHeaderTextColor = ReadColorSetting(settings::kHeaderTextColor, dark);
  FHeaderBackColor = ReadColorSetting(settings::kHeaderBackColor, dark);
  FFilterTextColor = ReadColorSetting(settings::kFilterTextColor, dark);
  FFilterBackColor = ReadColorSetting(settings::kFilterBackColor, dark);
  FCurrentCellBackColor = ReadColorSetting(settings::kCurrentCellBackColor, dark);
  FSelectionTextColor = ReadColorSetting(settings::kSelectionTextColor, dark);
  FSelectionBackColor = ReadColorSetting(settings::kSelectionBackColor, dark);
  FSplitterColor = ReadColorSetting(settings::kSplitterColor, dark);

  // The old brush is released before the new one is made.
  FFilterBrush.reset();
  FFilterBrush.reset(CreateSolidBrush(FFilterBackColor));

  if (FTreeWnd != nullptr) {
    SendMessageW(FTreeWnd, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(FBackColor));
    SendMessageW(FTreeWnd, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(FTextColor));
  }
  if (FListWnd != nullptr) {
    SendMessageW(FListWnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(FBackColor));
    SendMessageW(FListWnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(FBackColor));
    SendMessageW(FListWnd, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(FTextColor));
  }
  if (FTextWnd != nullptr) {
    SendMessageW(FTextWnd, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(FBackColor));
    // Neither bold nor the automatic colour: text outside the coloured spans takes this colour.
    CHARFORMAT2W format{};
    // SCF_DEFAULT sets the editor's default format, with the colour read from the XML text
    // setting.
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR | CFM_BOLD;
    format.dwEffects = 0;
    format.crTextColor = ReadColorSetting(settings::kXmlTextColor, dark);
    SendMessageW(FTextWnd, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  }
  // The coloured spans in view take the new set's colours.
  if (selectedTab == 1 && !FTextStale) ColorizeVisibleText();

  if (FTabWnd != nullptr) SendMessageW(FTabWnd, TCM_SETCURSEL, static_cast<WPARAM>(selectedTab), 0);

  ApplyThemeToControls();

  // Tab 0 shows the grid; any other value, -1 included, shows the text view.
  const bool gridTab = selectedTab == 0;
  if (FListWnd != nullptr) ShowWindow(FListWnd, gridTab ? SW_SHOW : SW_HIDE);
  if (FTextWnd != nullptr) ShowWindow(FTextWnd, gridTab ? SW_HIDE : SW_SHOW);

  LayoutFilterEdits();

  if (FListWnd != nullptr) {
    // The header is a separate window belonging to the list, so it is repainted on its own.
    Redraw(reinterpret_cast<HWND>(SendMessageW(FListWnd, LVM_GETHEADER, 0, 0)), kRedrawNow);
  }
  Redraw(FListWnd, kRedrawNow);
  Redraw(FTextWnd, kRedrawNow);
  Redraw(FTreeWnd, kRedrawNow);
  // RDW_ALLCHILDREN extends the repaint to child windows as well.
  Redraw(FTabWnd, kRedrawNow | RDW_ALLCHILDREN);
  Redraw(FStatusWnd, kRedrawNow);
  Redraw(FMainWnd, kRedrawNow | RDW_ALLCHILDREN);
}

void TXmlViewer::ApplyThemeToControls() {
  // Dark native controls only when the host asks for them; the dark colours apply regardless.
  const bool dark = FDarkActive && FHostDarkNative;
  for (HWND wnd : {FTreeWnd, FTabWnd, FListWnd, FTextWnd, FStatusWnd}) SetDarkWindowTheme(wnd, dark);
  for (HWND edit : FFilterEdits) SetDarkWindowTheme(edit, dark);
  // The header is drawn by the viewer itself, in the theme colours.
  if (FListWnd != nullptr) {
    ClearWindowTheme(reinterpret_cast<HWND>(SendMessageW(FListWnd, LVM_GETHEADER, 0, 0)));
  }
}

// When the dark state is unchanged and the main window exists, only the window themes are
// reapplied; otherwise the colours are loaded, which also reapplies the themes.
void TXmlViewer::UpdateThemeMode() {
  const bool dark = IsDarkActive(FThemeMode, FHostDark);
  if (dark == FDarkActive && FMainWnd != nullptr) {
    ApplyThemeToControls();
    return;
  }
  FDarkActive = dark;
  LoadColors();
}

void TXmlViewer::SetThemeMode(int mode) {
  mode = ClampThemeMode(mode);
  // A clamped mode equal to the current one changes nothing, e.g. 5 while already following the
  // host.
  if (mode == FThemeMode) return;
  FThemeMode = mode;
  UpdateThemeMode();
}

void TXmlViewer::HostParamsChanged(int showFlags) {
  const bool wasDark = FDarkActive;
  const bool wasDarkNative = FHostDarkNative;
  FHostDark = (showFlags & kShowFlagHostDark) != 0;
  FHostDarkNative = (showFlags & kShowFlagHostDarkNative) != 0;
  // Set directly rather than through UpdateThemeMode, so colours reload only on a change; flags
  // 0x180 turn on both host states.
  FDarkActive = IsDarkActive(FThemeMode, FHostDark);
  // A change of the native flag alone also reloads the colours, because LoadColors ends by
  // reapplying the window themes.
  if (FDarkActive != wasDark || FHostDarkNative != wasDarkNative) LoadColors();
}

}  // namespace quorin
