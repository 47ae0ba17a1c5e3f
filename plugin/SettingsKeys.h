// Every settings key of the plugin with its built-in default, in one place.
// Corrections of read values (ranges, replacements) are applied where each key takes effect.
#pragma once

namespace quorin {

// An integer key and the value ReadSetting returns through ReadIniInt, both when the key is
// missing and when its stored text does not parse.
struct IntSetting {
  const char16_t* key;
  int defaultValue;
};

// A text key and its default; ReadSetting hands both to ReadIniString, whose 1024-unit buffer
// limits what comes back.
struct TextSetting {
  const char16_t* key;
  const char16_t* defaultValue;
};

namespace settings {

inline constexpr TextSetting kDetectString{u"detect-string", u"(ext=\"XML\" | ext=\"GPX\")"};
// Decimal texts must fit a signed 32-bit integer, so a stored 3000000000 does not parse and this
// default is returned instead.
inline constexpr IntSetting kMaxFileSize{u"max-file-size", 100000000};
inline constexpr IntSetting kMaxUnfoldSize{u"max-unfold-size", 5000000};
// A negative font height. The zoom rule steps only between -10 and -48, and a size read from
// outside that range stays as read.
inline constexpr IntSetting kFontSize{u"font-size", -14};
inline constexpr TextSetting kFont{u"font", u"Segoe UI"};
inline constexpr IntSetting kSplitterPosition{u"splitter-position", 200};
// ClampThemeMode keeps a read value within 0 to 2, so 5 becomes 2 and -1 becomes 0.
inline constexpr IntSetting kDarkTheme{u"dark-theme", 2};
inline constexpr IntSetting kFilterRow{u"filter-row", 1};
inline constexpr IntSetting kFormatText{u"format-text", 1};
inline constexpr IntSetting kDecimalAlign{u"decimal-align", 1};
inline constexpr IntSetting kTabNo{u"tab-no", 0};
inline constexpr IntSetting kFlatViewLevel{u"FlatViewLevel", 0};
inline constexpr IntSetting kDisableGridLines{u"disable-grid-lines", 0};
inline constexpr TextSetting kColumnDelimiter{u"column-delimiter", u"\t"};
inline constexpr IntSetting kFilterAlign{u"filter-align", 0};
inline constexpr IntSetting kFilterCaseSensitive{u"filter-case-sensitive", 0};
inline constexpr IntSetting kMaxColumnSamples{u"max-column-samples", 1000};
inline constexpr IntSetting kMaxColumnWidth{u"max-column-width", 300};
inline constexpr IntSetting kFontUseBold{u"font-use-bold", 0};
inline constexpr IntSetting kDisableNumKeys{u"disable-num-keys", 0};
inline constexpr IntSetting kDisableNpKeys{u"disable-np-keys", 0};
inline constexpr IntSetting kExitByQ{u"exit-by-q", 0};
inline constexpr IntSetting kCopyColumn{u"copy-column", 0};

// Colour keys (COLORREF 0x00BBGGRR): the light default under the plain key, the dark default under
// the key with "-dark" appended.
struct ColorSetting {
  // The dark key is spelled out in each entry, and a test checks that it equals the plain key with
  // "-dark" appended.
  const char16_t* key;
  const char16_t* darkKey;
  // Colours are read as integers, so a file may hold hex: "$A66046" reads as 10903622, the same as
  // that decimal text, and "$FFFFFFFF" reads as -1.
  int lightDefault;
  int darkDefault;
};

// The eleven control colours, then the six colours of the source text (read at each use).
inline constexpr ColorSetting kTextColor{u"text-color", u"text-color-dark", 0x000000, 0xDCDCDC};
inline constexpr ColorSetting kBackColor{u"back-color", u"back-color-dark", 0xFFFFFF, 0x202020};
inline constexpr ColorSetting kBackColor2{u"back-color2", u"back-color2-dark", 0xF0F0F0, 0x343434};
inline constexpr ColorSetting kHeaderTextColor{u"header-text-color", u"header-text-color-dark", 0x000000, 0xFFFFFF};
inline constexpr ColorSetting kHeaderBackColor{u"header-back-color", u"header-back-color-dark", 0xDCDCDC, 0x404040};
inline constexpr ColorSetting kFilterTextColor{u"filter-text-color", u"filter-text-color-dark", 0x000000, 0xFFFFFF};
inline constexpr ColorSetting kFilterBackColor{u"filter-back-color", u"filter-back-color-dark", 0xF0F0F0, 0x3C3C3C};
// In 0x00BBGGRR order, 0xA66046 has red 0x46, green 0x60 and blue 0xA6; a test pins this light
// default.
inline constexpr ColorSetting kCurrentCellBackColor{u"current-cell-back-color", u"current-cell-back-color-dark", 0xA66046, 0x3E3E20};
inline constexpr ColorSetting kSelectionTextColor{u"selection-text-color", u"selection-text-color-dark", 0xFFFFFF, 0xDCDCDC};
inline constexpr ColorSetting kSelectionBackColor{u"selection-back-color", u"selection-back-color-dark", 0x6A240A, 0x666648};
inline constexpr ColorSetting kSplitterColor{u"splitter-color", u"splitter-color-dark", 0xF0F0F0, 0x404040};
inline constexpr ColorSetting kXmlTextColor{u"xml-text-color", u"xml-text-color-dark", 0x000000, 0xDCDCDC};
inline constexpr ColorSetting kXmlTagColor{u"xml-tag-color", u"xml-tag-color-dark", 0x800000, 0xFF0000};
inline constexpr ColorSetting kXmlStringColor{u"xml-string-color", u"xml-string-color-dark", 0x008000, 0x00C400};
inline constexpr ColorSetting kXmlValueColor{u"xml-value-color", u"xml-value-color-dark", 0x808000, 0x80C400};
// The CDATA colour has the same default in both themes, which a test asserts.
inline constexpr ColorSetting kXmlCDataColor{u"xml-cdata-color", u"xml-cdata-color-dark", 0xDCDCDC, 0xDCDCDC};
inline constexpr ColorSetting kXmlCommentColor{u"xml-comment-color", u"xml-comment-color-dark", 0x80DCDC, 0x80DCDC};
// A test asserts exactly 17 entries, so adding a colour here means updating that count.
inline constexpr ColorSetting kColorSettings[] = {
    kTextColor, kBackColor, kBackColor2,
    kHeaderTextColor, kHeaderBackColor, kFilterTextColor,
    kFilterBackColor, kCurrentCellBackColor, kSelectionTextColor,
    kSelectionBackColor, kSplitterColor, kXmlTextColor,
    kXmlTagColor, kXmlStringColor, kXmlValueColor,
    kXmlCDataColor, kXmlCommentColor,
};

}  // namespace settings
}  // namespace quorin
