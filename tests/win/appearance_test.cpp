// Appearance on the real windows: fonts, the two colour sets and their keys, theme modes, the
// host's flags, DPI changes, zoom steps, measuring and the sort arrow.
#include <gtest/gtest.h>

#include <richedit.h>

#include <string>
#include <string_view>

#include "tests/win/support/TestSupport.h"
#include "tests/win/support/viewer_TestViewer.h"
#include "plugin/SettingsKeys.h"
#include "viewer/win/Viewer.h"

namespace quorin {
namespace {

using test::ParentWindow;
using test::WriteFileBytes;

const char kDocument[] = "<list><row a=\"1\" b=\"x\"/><row a=\"2\" b=\"y\"/></list>";

// One viewer on kDocument; the program's INI file holds the given lines of section "quorin".
class OpenViewer {
 public:
  explicit OpenViewer(const std::string& iniLines = "", int showFlags = 0)
      : ini_(iniLines), viewer_(kDocument, showFlags) {}

  TXmlViewer* operator->() const { return viewer_.get(); }
  TXmlViewer* get() const { return viewer_.get(); }

 private:
  test::ProgramIni ini_;
  test::TestViewer viewer_;
};

void AppendIni(const std::string& lines) {
  std::string bytes = test::ReadFileBytes(test::ProgramIniPath());
  WriteFileBytes(test::ProgramIniPath(), bytes + lines);
}

LOGFONTW FontOf(HFONT font) {
  LOGFONTW logFont{};
  GetObjectW(font, sizeof(logFont), &logFont);
  return logFont;
}

HWND HeaderOf(const TXmlViewer& viewer) {
  return reinterpret_cast<HWND>(SendMessageW(viewer.FListWnd, LVM_GETHEADER, 0, 0));
}

HFONT WindowFont(HWND wnd) { return reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0)); }

COLORREF RichEditDefaultColor(HWND richEdit) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof(format);
  SendMessageW(richEdit, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  return format.crTextColor;
}

TEST(Appearance, FontsComeFromTheSettingsAndReachEveryControl) {
  OpenViewer viewer("font=Courier New\r\nfont-size=-16\r\n");
  ASSERT_TRUE(viewer.get());
  // The expected sizes below are unscaled values, so the test only holds at 96 DPI.
  ASSERT_EQ(viewer->FDpi, 96);
  LOGFONTW normal = FontOf(viewer->FFont);
  LOGFONTW bold = FontOf(viewer->FBoldFont);
  EXPECT_EQ(std::wstring(normal.lfFaceName), L"Courier New");
  EXPECT_EQ(normal.lfHeight, -16);
  EXPECT_EQ(normal.lfWeight, FW_NORMAL);
  EXPECT_EQ(bold.lfWeight, FW_BOLD);
  EXPECT_EQ(bold.lfHeight, -16);
  // The header is checked on its own below, because it gets the bold font rather than the normal
  // one.
  for (HWND wnd : {viewer->FTreeWnd, viewer->FListWnd, viewer->FTabWnd, viewer->FStatusWnd}) {
    EXPECT_EQ(WindowFont(wnd), viewer->FFont.get());
  }
  EXPECT_EQ(WindowFont(HeaderOf(*viewer.get())), viewer->FBoldFont.get());
}

// Colour values are COLORREF numbers (0x00BBGGRR), written in decimal or with a "$" hex prefix.
// "back-color-dark" must not leak into the light set, and every key left unset falls back to its
// light default.
TEST(Appearance, LightDefaultsAndKeysFromTheSettings) {
  OpenViewer viewer("dark-theme=0\r\ntext-color=255\r\nback-color=$00112233\r\nback-color-dark=7\r\n");
  ASSERT_TRUE(viewer.get());
  EXPECT_FALSE(viewer->FDarkActive);
  EXPECT_EQ(viewer->FTextColor, 255u);
  EXPECT_EQ(viewer->FBackColor, 0x112233u);
  EXPECT_EQ(viewer->FBackColor2, 0xF0F0F0u);
  EXPECT_EQ(viewer->FHeaderTextColor, 0x000000u);
  EXPECT_EQ(viewer->FHeaderBackColor, 0xDCDCDCu);
  EXPECT_EQ(viewer->FFilterTextColor, 0x000000u);
  EXPECT_EQ(viewer->FFilterBackColor, 0xF0F0F0u);
  EXPECT_EQ(viewer->FCurrentCellBackColor, 0xA66046u);
  EXPECT_EQ(viewer->FSelectionTextColor, 0xFFFFFFu);
  EXPECT_EQ(viewer->FSelectionBackColor, 0x6A240Au);
  EXPECT_EQ(viewer->FSplitterColor, 0xF0F0F0u);
  // The tree's background follows FBackColor and the list's text follows FTextColor. The rich edit
  // stays 0x000000 despite text-color=255, because it reads its own XML text colour key.
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(viewer->FTreeWnd, TVM_GETBKCOLOR, 0, 0)), 0x112233u);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(viewer->FListWnd, LVM_GETTEXTCOLOR, 0, 0)), 255u);
  EXPECT_EQ(RichEditDefaultColor(viewer->FTextWnd), 0x000000u);
  LOGBRUSH brush{};
  // The filter brush is built from FFilterBackColor, so its colour shows which value the brush was
  // made from.
  GetObjectW(viewer->FFilterBrush.get(), sizeof(brush), &brush);
  EXPECT_EQ(brush.lbColor, 0xF0F0F0u);
}

TEST(Appearance, DarkDefaults) {
  OpenViewer viewer("dark-theme=1\r\n");
  ASSERT_TRUE(viewer.get());
  ASSERT_TRUE(viewer->FDarkActive);
  EXPECT_EQ(viewer->FTextColor, 0xDCDCDCu);
  EXPECT_EQ(viewer->FBackColor, 0x202020u);
  EXPECT_EQ(viewer->FBackColor2, 0x343434u);
  EXPECT_EQ(viewer->FHeaderTextColor, 0xFFFFFFu);
  EXPECT_EQ(viewer->FHeaderBackColor, 0x404040u);
  EXPECT_EQ(viewer->FFilterTextColor, 0xFFFFFFu);
  EXPECT_EQ(viewer->FFilterBackColor, 0x3C3C3Cu);
  EXPECT_EQ(viewer->FCurrentCellBackColor, 0x3E3E20u);
  EXPECT_EQ(viewer->FSelectionTextColor, 0xDCDCDCu);
  EXPECT_EQ(viewer->FSelectionBackColor, 0x666648u);
  EXPECT_EQ(viewer->FSplitterColor, 0x404040u);
  EXPECT_EQ(RichEditDefaultColor(viewer->FTextWnd), 0xDCDCDCu);
}

// Mode 2 follows the host: flag 0x80 makes the set dark, while 0x100 alone does not. Mode 1 is
// always dark and mode 0 always light, even with both host flags set. In the dark cases the rich
// edit takes xml-text-color-dark, $00010203 read as 0x010203.
TEST(Appearance, DarkSetWithAndWithoutTheHost) {
  struct Case {
    int themeMode;
    int showFlags;
    bool dark;
  } cases[] = {
      {2, 0x80, true}, {2, 0x180, true}, {2, 0, false}, {2, 0x100, false}, {1, 0, true}, {0, 0x180, false},
  };
  for (const Case& c : cases) {
    OpenViewer viewer("dark-theme=" + std::to_string(c.themeMode) + "\r\nxml-text-color-dark=$00010203\r\n",
                      c.showFlags);
    ASSERT_TRUE(viewer.get());
    SCOPED_TRACE(testing::Message() << "mode " << c.themeMode << " flags " << c.showFlags);
    EXPECT_EQ(viewer->FDarkActive, c.dark);
    EXPECT_EQ(viewer->FBackColor, c.dark ? 0x202020u : 0xFFFFFFu);
    EXPECT_EQ(viewer->FTextColor, c.dark ? 0xDCDCDCu : 0x000000u);
    EXPECT_EQ(viewer->FSelectionBackColor, c.dark ? 0x666648u : 0x6A240Au);
    EXPECT_EQ(viewer->FSplitterColor, c.dark ? 0x404040u : 0xF0F0F0u);
    EXPECT_EQ(RichEditDefaultColor(viewer->FTextWnd), c.dark ? 0x010203u : 0x000000u);
  }
}

// Every field reads its own key in each set: two keys that share a default cannot be swapped
// without this showing. The light value of key i is 0x0100 + i, its dark value 0x0200 + i.
TEST(Appearance, EachColourFieldReadsItsOwnKeyInBothSets) {
  // Pairs a pointer-to-member with the setting it should come from, so one loop can check all
  // eleven fields.
  struct Field {
    COLORREF TXmlViewer::*field;
    const settings::ColorSetting& color;
  };
  const Field fields[] = {
      {&TXmlViewer::FTextColor, settings::kTextColor},
      {&TXmlViewer::FBackColor, settings::kBackColor},
      {&TXmlViewer::FBackColor2, settings::kBackColor2},
      {&TXmlViewer::FHeaderTextColor, settings::kHeaderTextColor},
      {&TXmlViewer::FHeaderBackColor, settings::kHeaderBackColor},
      {&TXmlViewer::FFilterTextColor, settings::kFilterTextColor},
      {&TXmlViewer::FFilterBackColor, settings::kFilterBackColor},
      {&TXmlViewer::FCurrentCellBackColor, settings::kCurrentCellBackColor},
      {&TXmlViewer::FSelectionTextColor, settings::kSelectionTextColor},
      {&TXmlViewer::FSelectionBackColor, settings::kSelectionBackColor},
      {&TXmlViewer::FSplitterColor, settings::kSplitterColor},
  };
  // Narrows each UTF-16 code unit to one char, which keeps a key intact only while it is ASCII.
  auto narrow = [](const char16_t* key) { return std::string(key, key + std::char_traits<char16_t>::length(key)); };
  std::string lines;
  int i = 0;
  // Key i of kColorSettings gets light value 256 + i and dark value 512 + i in decimal. For
  // example, index 3 gets 259 and 515.
  for (const settings::ColorSetting& color : settings::kColorSettings) {
    lines += narrow(color.key) + "=" + std::to_string(0x0100 + i) + "\r\n";
    lines += narrow(color.darkKey) + "=" + std::to_string(0x0200 + i) + "\r\n";
    ++i;
  }
  // Finds the setting's index by comparing keys, so the expected value follows its position in
  // kColorSettings, not its position in fields. The search assumes the setting is in the array.
  auto expected = [](const settings::ColorSetting& color, bool dark) {
    int index = 0;
    while (std::u16string_view(settings::kColorSettings[index].key) != color.key) ++index;
    return static_cast<COLORREF>((dark ? 0x0200 : 0x0100) + index);
  };
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    OpenViewer viewer("dark-theme=" + std::string(dark ? "1" : "0") + "\r\n" + lines);
    ASSERT_TRUE(viewer.get());
    for (const Field& f : fields) {
      EXPECT_EQ(viewer.get()->*f.field, expected(f.color, dark)) << narrow(f.color.key);
    }
    // Tree background, list background and list text background all share the one back colour.
    const COLORREF back = expected(settings::kBackColor, dark);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(viewer->FTreeWnd, TVM_GETBKCOLOR, 0, 0)), back);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(viewer->FTreeWnd, TVM_GETTEXTCOLOR, 0, 0)),
              expected(settings::kTextColor, dark));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(viewer->FListWnd, LVM_GETBKCOLOR, 0, 0)), back);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(viewer->FListWnd, LVM_GETTEXTBKCOLOR, 0, 0)), back);
    EXPECT_EQ(RichEditDefaultColor(viewer->FTextWnd), expected(settings::kXmlTextColor, dark));
    LOGBRUSH brush{};
    GetObjectW(viewer->FFilterBrush.get(), sizeof(brush), &brush);
    EXPECT_EQ(brush.lbColor, expected(settings::kFilterBackColor, dark));
  }
}

// SetThemeMode clamps its argument: -1 becomes 0 and 5 becomes 2. An unchanged brush handle and
// back colour show that the settings were not read again.
TEST(Appearance, ThemeModesClampAndReloadOnlyWhenTheDarknessChanges) {
  OpenViewer viewer("dark-theme=2\r\n");
  ASSERT_TRUE(viewer.get());
  HBRUSH brush = viewer->FFilterBrush.get();
  AppendIni("back-color=$00445566\r\n");  // would show if the colours were read again

  // Light and "follow" agree while the host is not dark: only the window themes are re-applied.
  viewer->SetThemeMode(-1);
  EXPECT_EQ(viewer->FThemeMode, 0);
  EXPECT_EQ(viewer->FFilterBrush.get(), brush);
  EXPECT_EQ(viewer->FBackColor, 0xFFFFFFu);
  viewer->SetThemeMode(5);
  EXPECT_EQ(viewer->FThemeMode, 2);
  EXPECT_EQ(viewer->FBackColor, 0xFFFFFFu);

  // Light to dark is a change in darkness, so the dark colours are loaded and pushed to the
  // controls.
  viewer->SetThemeMode(1);
  EXPECT_TRUE(viewer->FDarkActive);
  EXPECT_EQ(viewer->FBackColor, 0x202020u);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(viewer->FTreeWnd, TVM_GETBKCOLOR, 0, 0)), 0x202020u);
  viewer->SetThemeMode(0);
  EXPECT_FALSE(viewer->FDarkActive);
  EXPECT_EQ(viewer->FBackColor, 0x445566u) << "switching back reads the settings again";
}

// Selects the single character at pos and reads its formatting from the selection, not from the
// default.
COLORREF RichEditColorAt(HWND richEdit, int pos) {
  SendMessageW(richEdit, EM_SETSEL, static_cast<WPARAM>(pos), static_cast<LPARAM>(pos + 1));
  CHARFORMAT2W format{};
  format.cbSize = sizeof(format);
  SendMessageW(richEdit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return format.crTextColor;
}

// tab-no=1 opens the viewer on the Text tab. FTextStale being false means the coloured text is
// already built, so position 0, the '<' of the root tag, already has its tag colour.
TEST(Appearance, ThemeSwitchOnTheTextTabRecoloursTheTextInView) {
  OpenViewer viewer("tab-no=1\r\ndark-theme=0\r\n");
  ASSERT_TRUE(viewer.get());
  ASSERT_EQ(SendMessageW(viewer->FTabWnd, TCM_GETCURSEL, 0, 0), 1);
  ASSERT_FALSE(viewer->FTextStale);
  EXPECT_EQ(RichEditColorAt(viewer->FTextWnd, 0), 0x800000u) << "the light tag colour";

  viewer->SetThemeMode(1);
  EXPECT_EQ(RichEditColorAt(viewer->FTextWnd, 0), 0xFF0000u) << "the dark tag colour";
  EXPECT_EQ(SendMessageW(viewer->FTabWnd, TCM_GETCURSEL, 0, 0), 1) << "the tab stays";
  EXPECT_TRUE(IsWindowVisible(viewer->FTextWnd));
  EXPECT_FALSE(IsWindowVisible(viewer->FListWnd));
}

// Only bits 0x80 (host dark) and 0x100 (native dark) are looked at. Colours are re-read only when
// one of them differs from the last call.
TEST(Appearance, HostParametersReloadOnlyOnAChange) {
  OpenViewer viewer("dark-theme=2\r\n");
  ASSERT_TRUE(viewer.get());
  HBRUSH brush = viewer->FFilterBrush.get();
  AppendIni("filter-back-color-dark=$000A0B0C\r\n");

  viewer->HostParamsChanged(0x01);  // neither flag: nothing changes, nothing is re-read
  EXPECT_EQ(viewer->FFilterBrush.get(), brush);

  // In mode 2 the host turning dark changes the darkness, so the settings are read again and the
  // appended filter-back-color-dark shows.
  viewer->HostParamsChanged(0x80);
  EXPECT_TRUE(viewer->FHostDark);
  EXPECT_FALSE(viewer->FHostDarkNative);
  EXPECT_TRUE(viewer->FDarkActive);
  EXPECT_EQ(viewer->FFilterBackColor, 0x0A0B0Cu);
  brush = viewer->FFilterBrush.get();

  // The same flags again cause no reload; the brush handle stays the same.
  viewer->HostParamsChanged(0x80);
  EXPECT_EQ(viewer->FFilterBrush.get(), brush);

  // The darkness stays the same, yet a change in the native flag alone still rebuilds the brush.
  viewer->HostParamsChanged(0x180);  // only the native flag changed: colours are applied again
  EXPECT_TRUE(viewer->FHostDarkNative);
  EXPECT_NE(viewer->FFilterBrush.get(), brush);

  viewer->SetThemeMode(0);
  viewer->HostParamsChanged(0x00);  // light mode: the host's darkness no longer matters
  EXPECT_FALSE(viewer->FDarkActive);
}

// At 144 DPI, 1.5 times 96, each size scales by 3/2. The default -14 font height becomes -21 and
// ScaleByDpi(18) gives 27.
TEST(Appearance, DpiChangeScalesSplitterFontsAndSizes) {
  OpenViewer viewer;
  ASSERT_TRUE(viewer.get());
  const int splitter = viewer->FSplitterX;
  const int statusHeight = viewer->GetStatusBarHeight();
  HFONT font = viewer->FFont.get();

  // Passing the current DPI is a no-op, so the font handle is not replaced.
  viewer->ChangeDpi(96);
  EXPECT_EQ(viewer->FFont.get(), font) << "the same DPI changes nothing";

  viewer->ChangeDpi(144);
  EXPECT_EQ(viewer->FDpi, 144);
  EXPECT_EQ(viewer->FSplitterX, splitter * 3 / 2);
  EXPECT_EQ(FontOf(viewer->FFont).lfHeight, -21);
  EXPECT_EQ(WindowFont(viewer->FTreeWnd), viewer->FFont.get());
  EXPECT_EQ(viewer->ScaleByDpi(18), 27);
  EXPECT_EQ(viewer->GetSplitterWidth(), 8);
  EXPECT_EQ(viewer->GetFilterRowGap(), 5);
  EXPECT_GT(viewer->GetStatusBarHeight(), statusHeight);

  // A DPI of 0 is taken as 96, and the splitter returns to its original width.
  viewer->ChangeDpi(0);  // counts as 96
  EXPECT_EQ(viewer->FDpi, 96);
  EXPECT_EQ(viewer->FSplitterX, splitter);
}

// The default size is -14. SetFontSize refuses the current size and the out-of-range -9 and -49,
// leaving both the size and the font handle unchanged.
TEST(Appearance, ZoomStepsAndTheirLimits) {
  OpenViewer viewer;
  ASSERT_TRUE(viewer.get());
  ASSERT_EQ(viewer->FFontSize, -14);
  const int splitter = viewer->FSplitterX;
  HFONT font = viewer->FFont.get();
  for (int refused : {-14, -9, -49}) {
    viewer->SetFontSize(refused);
    EXPECT_EQ(viewer->FFontSize, -14);
    EXPECT_EQ(viewer->FFont.get(), font);
  }
  // The splitter scales with the font size but counts any size below 14 as 14. So -13 leaves it
  // unchanged, while -15 gives MulDiv(splitter, 15, 14).
  viewer->SetFontSize(-13);
  EXPECT_EQ(viewer->FFontSize, -13);
  EXPECT_EQ(viewer->FSplitterX, splitter) << "sizes below 14 count as 14";
  EXPECT_EQ(FontOf(viewer->FFont).lfHeight, -13);
  viewer->SetFontSize(-14);
  viewer->SetFontSize(-15);
  EXPECT_EQ(viewer->FSplitterX, MulDiv(splitter, 15, 14));
  EXPECT_EQ(WindowFont(viewer->FStatusWnd), viewer->FFont.get());
}

// A size read from the INI file is kept even outside the zoom range. Steps to -61 or -59 are then
// refused, so the size stays -60.
TEST(Appearance, FontSizeBeyondTheZoomRangeStays) {
  OpenViewer viewer("font-size=-60\r\n");
  ASSERT_TRUE(viewer.get());
  EXPECT_EQ(viewer->FFontSize, -60);
  viewer->SetFontSize(-61);
  viewer->SetFontSize(-59);
  EXPECT_EQ(viewer->FFontSize, -60);
  EXPECT_EQ(FontOf(viewer->FFont).lfHeight, -60);
}

// The expected values are measured directly with the viewer's font selected into the status bar's
// DC. The previous object is restored before the DC is released.
TEST(Appearance, MeasuringFollowsTheFont) {
  OpenViewer viewer;
  ASSERT_TRUE(viewer.get());
  HDC dc = GetDC(viewer->FStatusWnd);
  HGDIOBJ previous = SelectObject(dc, viewer->FFont.get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE size{};
  GetTextExtentPoint32W(dc, L" Rows: 2/2", 10, &size);
  SelectObject(dc, previous);
  ReleaseDC(viewer->FStatusWnd, dc);

  EXPECT_EQ(viewer->GetFontTextHeight(viewer->FStatusWnd), metrics.tmHeight);
  // Without a window there is nothing to measure, so the height falls back to 14, the magnitude of
  // the -14 font size.
  EXPECT_EQ(viewer->GetFontTextHeight(nullptr), 14) << "unmeasurable: the font's pixel height";
  EXPECT_EQ(viewer->GetTextWidthIn(viewer->FStatusWnd, u" Rows: 2/2"), size.cx);
  EXPECT_EQ(viewer->GetTextWidthIn(nullptr, u" Rows: 2/2"), 0);
  // The part width is the text width plus 18, with the second argument as a floor. An empty text,
  // 0 + 18 = 18, is raised to 70.
  EXPECT_EQ(viewer->GetStatusPartWidth(u" Rows: 2/2", 10), size.cx + 18);
  EXPECT_EQ(viewer->GetStatusPartWidth(u"", 70), 70);
  // The status bar is never lower than 22 pixels, and the filter row never lower than 23.
  EXPECT_EQ(viewer->GetStatusBarHeight(), std::max<int>(metrics.tmHeight + 6, 22));
  EXPECT_EQ(viewer->GetFilterRowHeight(), std::max(viewer->GetFontTextHeight(viewer->FTabWnd) + 8, 23));
  EXPECT_EQ(GetWindowDpi(viewer->FMainWnd), 96);
}

// A 32-bit white bitmap in a memory DC to draw on.
class Canvas {
 public:
  // The negative biHeight makes the bitmap top-down, so y grows downward like window coordinates.
  // The bitmap is filled white so any drawn pixel stands out.
  Canvas(int width, int height) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The previous object is selected back first, so the bitmap is no longer selected into the DC
  // when it is deleted.
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // Copying is deleted so two Canvas objects never release the same DC and bitmap.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// A 100x20 rectangle at 96 DPI puts the arrow near the right end, around x = 85 to 93. The white
// points above, beside and below bound its extent.
TEST(SortArrow, DrawnInTheHeaderItemsRightEnd) {
  constexpr COLORREF kRed = RGB(255, 0, 0);
  constexpr COLORREF kWhite = RGB(255, 255, 255);
  {
    Canvas canvas(120, 30);
    DrawSortArrow(canvas.dc(), RECT{0, 0, 100, 20}, false, 96, kRed);
    EXPECT_EQ(canvas.At(89, 11), kRed) << "inside the upward triangle";
    EXPECT_EQ(canvas.At(85, 13), kRed) << "a corner";
    EXPECT_EQ(canvas.At(89, 5), kWhite);
    EXPECT_EQ(canvas.At(80, 10), kWhite);
    EXPECT_EQ(canvas.At(89, 15), kWhite);
  }
  {
    Canvas canvas(120, 30);
    // Passing true flips the triangle: the point at y = 8, above the middle, is now filled and the
    // lower one is not.
    DrawSortArrow(canvas.dc(), RECT{0, 0, 100, 20}, true, 96, kRed);
    EXPECT_EQ(canvas.At(89, 8), kRed) << "inside the downward triangle";
    EXPECT_EQ(canvas.At(89, 14), kWhite);
  }
  {
    Canvas canvas(120, 30);
    // Both calls must draw nothing: one item is narrower than 18 pixels and the other has zero
    // height. The full scan confirms every pixel is still white.
    DrawSortArrow(canvas.dc(), RECT{0, 0, 17, 20}, false, 96, kRed);  // narrower than 18
    DrawSortArrow(canvas.dc(), RECT{50, 10, 120, 10}, false, 96, kRed);  // no height
    for (int x = 0; x < 120; ++x) {
      for (int y = 0; y < 30; ++y) ASSERT_EQ(canvas.At(x, y), kWhite) << x << "," << y;
    }
  }
}

// The theme calls must accept a null handle and a handle to a destroyed window without harm to
// other windows. GetWindowDpi(nullptr) falls back to 96.
TEST(WindowTheme, ThemeCallsAcceptAnyWindow) {
  ParentWindow parent;
  SetDarkWindowTheme(parent.Handle(), true);
  SetDarkWindowTheme(parent.Handle(), false);
  ClearWindowTheme(parent.Handle());
  SetDarkWindowTheme(nullptr, true);
  ClearWindowTheme(nullptr);
  HWND gone = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  SetDarkWindowTheme(gone, true);
  EXPECT_TRUE(IsWindow(parent.Handle()));
  EXPECT_EQ(GetWindowDpi(nullptr), 96);
}

}  // namespace
}  // namespace quorin
