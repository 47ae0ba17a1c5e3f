/*
 * Pins the pure scaling, zoom, sort-arrow and theme rules to hand-traced numbers. It also checks
 * that the colour table in SettingsKeys.h gives every colour a dark key and both defaults. Each
 * test calls the rule functions directly, with no window or device involved.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugin/SettingsKeys.h"
#include "viewer/core/Scaling.h"
#include "viewer/core/ThemeRules.h"

namespace quorin {
namespace {

// MulDivRound multiplies value by numerator, divides by denominator and rounds halves away from
// zero, so 5*120/96 = 6.25 gives 6 and 3*1/2 = 1.5 gives 2. A zero denominator gives -1, and so
// does a result past the int range, such as 2^31 from 0x40000000*4/2.
TEST(MulDivRound, RoundsHalvesAwayFromZeroLikeWin32) {
  struct Case {
    int value, numerator, denominator, expected;
  } cases[] = {
      {100, 144, 96, 150}, {5, 120, 96, 6},   // 6.25
      {3, 1, 2, 2},        {-3, 1, 2, -2},    // halves away from zero
      {1, 1, 3, 0},        {2, 1, 3, 1},      {-2, 1, 3, -1},
      {7, -1, 2, -4},      {7, 1, -2, -4},    {-7, -1, -2, -4},
      {7, 1, 0, -1},                          // no denominator
      {0x40000000, 4, 1, -1},                 // does not fit
      {0x40000000, 4, 2, -1},                 // 2^31 is one past the largest int
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDivRound(c.value, c.numerator, c.denominator), c.expected)
        << c.value << "*" << c.numerator << "/" << c.denominator;
  }
  // 2000000000*3 is 6000000000, which is beyond 32 bits, yet the result is exact, so the product
  // must be held in 64 bits.
  EXPECT_EQ(MulDivRound(2000000000, 3, 3), 2000000000);  // the product is 64-bit
}

// Values scale by DPI over 96, so 18 at 144 gives 27. They also scale by the font base over 14,
// where FontScaleBase(-10) is 14: 200 at -21 and 144 DPI is 200*21/14*144/96 = 450.
TEST(Scaling, DpiAndFontFactors) {
  EXPECT_EQ(ScaleValueToDpi(18, 96), 18);
  EXPECT_EQ(ScaleValueToDpi(18, 144), 27);
  EXPECT_EQ(ScaleValueToDpi(18, 0), 18);   // no DPI counts as 96
  EXPECT_EQ(ScaleValueToDpi(18, -5), 18);
  EXPECT_EQ(FontScaleBase(-10), 14);
  EXPECT_EQ(FontScaleBase(-21), 21);
  EXPECT_EQ(ScaleByFontValue(200, -14, 96), 200);
  EXPECT_EQ(ScaleByFontValue(200, -12, 96), 200);  // smaller fonts count as 14
  EXPECT_EQ(ScaleByFontValue(200, -21, 144), 450);
  EXPECT_EQ(UnscaleByFontValue(450, -21, 144), 200);
  EXPECT_EQ(UnscaleByFontValue(ScaleByFontValue(110, -15, 120), -15, 120), 110);
}

// The first argument is the proposed size. It is accepted only when it differs from the current
// one and lies within -10 to -48.
TEST(Zoom, AcceptsOnlyChangesInsideTheRange) {
  EXPECT_TRUE(IsFontSizeAccepted(-15, -14));
  EXPECT_TRUE(IsFontSizeAccepted(-10, -11));
  EXPECT_TRUE(IsFontSizeAccepted(-48, -47));
  EXPECT_FALSE(IsFontSizeAccepted(-14, -14));
  EXPECT_FALSE(IsFontSizeAccepted(-9, -10));
  EXPECT_FALSE(IsFontSizeAccepted(-49, -48));
  // A size beyond the range from the settings stays: both neighbours are refused.
  EXPECT_FALSE(IsFontSizeAccepted(-61, -60));
  EXPECT_FALSE(IsFontSizeAccepted(-59, -60));
}

// The position scales by the new font base over the old one: 280*15/14 = 300, and back again
// 300*14/15 = 280.
TEST(Zoom, SplitterFollowsFontAndDpi) {
  EXPECT_EQ(RescaleSplitterForFont(280, -13, -14), 280);  // both count as 14
  EXPECT_EQ(RescaleSplitterForFont(280, -15, -14), 300);
  EXPECT_EQ(RescaleSplitterForFont(300, -14, -15), 280);
  EXPECT_EQ(RescaleSplitterForDpi(200, 144, 96), 300);
  EXPECT_EQ(RescaleSplitterForDpi(200, 144, 0), 300);  // an unknown old DPI counts as 96
}

TEST(SortArrow, GeometryAtEachDpi) {
  // At 96 DPI: 8 wide, 6 high, centred 11 pixels left of the right edge.
  auto up = SortArrowTriangle(0, 0, 100, 20, false, 96);
  ASSERT_TRUE(up);
  EXPECT_EQ((*up)[0].x, 85);
  EXPECT_EQ((*up)[0].y, 13);
  EXPECT_EQ((*up)[1].x, 93);
  EXPECT_EQ((*up)[1].y, 13);
  EXPECT_EQ((*up)[2].x, 89);
  EXPECT_EQ((*up)[2].y, 7);

  // Height 21 centres at 21/2 = 10, which gives the same rows 7 to 13 as height 20, but with the
  // apex at the bottom.
  auto down = SortArrowTriangle(0, 0, 100, 21, true, 96);
  ASSERT_TRUE(down);
  EXPECT_EQ((*down)[0].y, 7);
  EXPECT_EQ((*down)[2].y, 13);
  EXPECT_EQ((*down)[2].x, 89);

  // At 192 DPI every size doubles: the arrow is 16 wide and 12 high, centred 22 pixels left of the
  // right edge.
  auto scaled = SortArrowTriangle(10, 10, 110, 40, true, 192);
  ASSERT_TRUE(scaled);
  EXPECT_EQ((*scaled)[1].x - (*scaled)[0].x, 16);
  EXPECT_EQ((*scaled)[2].y - (*scaled)[0].y, 12);
  EXPECT_EQ((*scaled)[2].x, 110 - 22);

  // Negative coordinates: the centre's division truncates towards zero.
  auto negative = SortArrowTriangle(-100, -5, 0, 0, false, 96);
  ASSERT_TRUE(negative);
  EXPECT_EQ((*negative)[2].y, -2 - 3);

  EXPECT_TRUE(SortArrowTriangle(0, 0, 18, 20, false, 96));
  // The box must be at least 18 pixels wide at 96 DPI (27 at 144) and must have a positive height.
  EXPECT_FALSE(SortArrowTriangle(0, 0, 17, 20, false, 96));  // narrower than S(18)
  EXPECT_FALSE(SortArrowTriangle(0, 0, 26, 20, false, 144));
  EXPECT_FALSE(SortArrowTriangle(0, 20, 100, 20, false, 96));  // no height
  EXPECT_FALSE(SortArrowTriangle(0, 20, 100, 10, false, 96));
}

TEST(ThemeRules, DarknessFollowsModeAndHost) {
  struct Case {
    int mode;
    bool hostDark;
    bool dark;
  } cases[] = {
      {kThemeLight, false, false}, {kThemeLight, true, false},
      {kThemeDark, false, true},   {kThemeDark, true, true},
      {kThemeFollowHost, false, false}, {kThemeFollowHost, true, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDarkActive(c.mode, c.hostDark), c.dark);
  EXPECT_EQ(ClampThemeMode(5), 2);
  EXPECT_EQ(ClampThemeMode(-1), 0);
  EXPECT_EQ(ClampThemeMode(1), 1);
}

TEST(ThemeRules, EveryColourHasADarkKeyAndBothDefaults) {
  // The count follows kColorSettings, so a new colour there must raise it.
  ASSERT_EQ(std::size(settings::kColorSettings), 17u);
  for (const settings::ColorSetting& color : settings::kColorSettings) {
    std::u16string key(color.key);
    EXPECT_EQ(std::u16string(ColorKey(color, true)), key + u"-dark");
    EXPECT_EQ(std::u16string(ColorKey(color, false)), key);
    EXPECT_EQ(ColorDefault(color, false), color.lightDefault);
    EXPECT_EQ(ColorDefault(color, true), color.darkDefault);
  }
  EXPECT_EQ(settings::kCurrentCellBackColor.lightDefault, 0xA66046);
  EXPECT_EQ(settings::kSelectionBackColor.darkDefault, 0x666648);
  EXPECT_EQ(settings::kXmlCDataColor.lightDefault, settings::kXmlCDataColor.darkDefault);
}

}  // namespace
}  // namespace quorin
