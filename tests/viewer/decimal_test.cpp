/*
 * Checks how cell texts split into integer and fraction parts, the sample and anchor arithmetic,
 * and how FitColumns derives column widths and decimal alignment. SplitDecimalNumber reports 0 for
 * no number, 1 for an integer and 2 for an integer with a fraction, and it fills three output
 * parameters. FitColumns takes the current widths, the headers, the cell rows, a list of visible
 * model rows, the settings and a measurer. Its result holds a new width per column and, per
 * column, whether the column is aligned, whether it has a fraction, and how wide its widest
 * integer part is. The measurer here gives ten pixels per UTF-16 unit, and the settings add 24
 * pixels to a header and 16 to a cell. Every expected width below is therefore a character count
 * times ten plus one of those two paddings.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/core/DecimalAlign.h"
#include "viewer/core/GridFitting.h"

namespace quorin {
namespace {

// Accepted forms, as the table traces them: blanks (space, tab, line feed) around the number are
// trimmed, and a leading sign belongs to the integer part. One '.' or ',' needs digits on both
// sides. A second separator, an exponent, a letter, a sign after a digit, a non-ASCII character or
// nothing but blanks gives 0.
TEST(SplitDecimalNumber, AcceptsIntegersAndOneSeparator) {
  struct Case {
    std::u16string text;
    int result;
    std::u16string intPart, fracPart;
    char16_t sep;
  };
  const std::vector<Case> cases = {
      {u"42", 1, u"42", u"", 0},
      {u" -7 ", 1, u"-7", u"", 0},
      {u"+5", 1, u"+5", u"", 0},
      {u"3.14", 2, u"3", u"14", u'.'},
      {u"-0,5", 2, u"-0", u"5", u','},
      {u"\t12.50\n", 2, u"12", u"50", u'.'},
      {u"+", 0, u"", u"", 0},
      {u".5", 0, u"", u"", 0},
      {u"5.", 0, u"", u"", 0},
      {u"-.5", 0, u"", u"", 0},
      {u"1.2.3", 0, u"", u"", 0},
      {u"1,234.5", 0, u"", u"", 0},
      {u"1e5", 0, u"", u"", 0},
      {u"12a", 0, u"", u"", 0},
      {u"", 0, u"", u"", 0},
      {u"   ", 0, u"", u"", 0},
      {u"1-2", 0, u"", u"", 0},
      {u"\uFF11", 0, u"", u"", 0},
  };
  for (const Case& c : cases) {
    // The outputs start filled with junk, so each case proves they are overwritten, and on a
    // rejection emptied and zeroed, too.
    std::u16string intPart = u"junk", fracPart = u"junk";
    char16_t sep = u'x';
    // Each unit is narrowed to a char only for the failure message.
    const std::string label(c.text.begin(), c.text.end());
    EXPECT_EQ(SplitDecimalNumber(c.text, intPart, fracPart, sep), c.result) << label;
    EXPECT_EQ(intPart, c.intPart) << label;
    EXPECT_EQ(fracPart, c.fracPart) << label;
    EXPECT_EQ(sep, c.sep) << label;
  }
}

// SampleRowIndex(j, samples, rows) spreads the samples as j*(rows-1)/(samples-1). For 1000 samples
// over 5000 rows, sample 999 gives 999*4999/999 = 4999. One sample or one row always gives 0.
TEST(GridPresentationHelpers, SampleIndexAnchorAndMinPositive) {
  EXPECT_EQ(SampleRowIndex(0, 1000, 5000), 0);
  EXPECT_EQ(SampleRowIndex(999, 1000, 5000), 4999);
  for (int j = 0; j < 1000; ++j) EXPECT_EQ(SampleRowIndex(j, 1000, 5000), j * 4999 / 999);
  EXPECT_EQ(SampleRowIndex(0, 1, 1), 0);
  EXPECT_EQ(SampleRowIndex(5, 1, 100), 0);
  EXPECT_EQ(SampleRowIndex(5, 10, 1), 0);
  // The product is formed in 64 bits.
  EXPECT_EQ(SampleRowIndex(1999999, 2000000, 2000000000), 1999999999);

  // The smaller of two positive values is returned, and 0 as soon as either one is zero or
  // negative.
  EXPECT_EQ(MinPositive(5, 3), 3);
  EXPECT_EQ(MinPositive(3, 5), 3);
  EXPECT_EQ(MinPositive(0, 5), 0);
  EXPECT_EQ(MinPositive(5, -1), 0);

  // The expected values equal 10 + 6 + 30 = 46 when the flag is true, which is the left edge, then
  // the padding, then the integer-part width. They equal 110 - 6 = 104 when the flag is false,
  // which is the right edge less the padding.
  EXPECT_EQ(DecimalAnchorRight(10, 110, 6, true, 30), 46);
  EXPECT_EQ(DecimalAnchorRight(10, 110, 6, false, 30), 104);
}

// Every character is 10 pixels wide.
class FixedWidthMeasurer : public TextMeasurer {
 public:
  // "abcd" measures 40, and each call is counted for the test that expects no measuring at all.
  std::int32_t Width(std::u16string_view text) override {
    ++calls;
    return static_cast<std::int32_t>(text.size()) * 10;
  }
  int calls = 0;
};

// Every model row is visible, in model order.
std::vector<std::int32_t> AllRows(const TCellRows& cells) {
  std::vector<std::int32_t> rows;
  for (std::size_t i = 0; i < cells.size(); ++i) rows.push_back(static_cast<std::int32_t>(i));
  return rows;
}

// The defaults are a 300-pixel limit and up to 1000 sampled rows. A header is padded by 24 pixels
// and a cell by 16.
TColumnFitSettings Settings(std::int32_t maxWidth = 300, std::int32_t samples = 1000) {
  TColumnFitSettings s;
  s.maxSamples = samples;
  s.maxWidth = maxWidth;
  s.headerPadding = 24;
  s.cellPadding = 16;
  return s;
}

TEST(FitColumns, WidthsFromHeaderAndSamplesWithinTheLimit) {
  FixedWidthMeasurer m;
  // Three columns: narrow cells, wide cells, and a header wider than the limit.
  const TCellRows cells = {
      {u"a", std::u16string(40, u'x'), u"b"},
      {u"abcd", u"y", u"c"},
  };
  const std::vector<std::u16string> headers = {u"h", u"h2", std::u16string(40, u'H')};
  const TColumnFitResult r =
      FitColumns({100, 100, 100}, headers, cells, AllRows(cells), Settings(), m);
  // Column 0 is the wider of header 10+24 = 34 and cell "abcd" 40+16 = 56. Column 1's 400+16 = 416
  // is cut to 300. Column 2, the last, keeps its header's 400+24 = 424.
  EXPECT_EQ(r.newWidths, (std::vector<std::int32_t>{56, 300, 424}));
}

TEST(FitColumns, TwoColumnTablesAndHiddenColumns) {
  FixedWidthMeasurer m;
  const TCellRows cells = {{u"k", std::u16string(50, u'v')}};
  const std::vector<std::u16string> headers = {std::u16string(40, u'K'), u"Value"};
  // Column 0's header needs 400+24 = 424, yet it gets 300. The last column takes the 50-unit
  // cell's 500+16 = 516.
  TColumnFitResult r = FitColumns({100, 100}, headers, cells, AllRows(cells), Settings(), m);
  // Column 0 is cut to the limit even below its header; column 1 has no limit.
  EXPECT_EQ(r.newWidths, (std::vector<std::int32_t>{300, 516}));

  // A current width of 0 gives -1 for that column, the same mark that resize=false gives every
  // column below.
  r = FitColumns({0, 100}, headers, cells, AllRows(cells), Settings(), m);
  EXPECT_EQ(r.newWidths[0], -1);

  // No limit at all when "max-column-width" is 0.
  const TCellRows three = {{std::u16string(50, u'x'), u"", u""}};
  // The 50-unit cell gives 500+16 = 516 in a column that is not the last.
  r = FitColumns({1, 1, 1}, {u"a", u"b", u"c"}, three, AllRows(three), Settings(0), m);
  EXPECT_EQ(r.newWidths[0], 516);
}

TEST(FitColumns, NoSamplesGiveHeaderWidthsAndNoAlignment) {
  FixedWidthMeasurer m;
  const TCellRows cells = {{u"123456789", u"1"}, {u"2", u"2"}, {u"3", u"3"}};
  const TColumnFitResult r =
      FitColumns({100, 100, 100}, {u"a", u"b", u"c"}, cells, AllRows(cells), Settings(300, 0), m);
  // No cell is measured, so each column is its one-letter header, 10+24 = 34, even beside a
  // nine-digit cell.
  EXPECT_EQ(r.newWidths, (std::vector<std::int32_t>{34, 34, 34}));
  EXPECT_EQ(r.decimalAligned, (std::vector<bool>{false, false, false}));
}

TEST(FitColumns, DecimalAlignmentExaminesEveryVisibleRow) {
  FixedWidthMeasurer m;
  TCellRows cells;
  for (int i = 0; i < 50; ++i) cells.push_back({u"1", u"1.5", u"22", u"7"});
  cells[17] = {u"333", u"333,25", u"", u" 5 "};
  const std::vector<std::int32_t> rows = AllRows(cells);
  // Resizing is off, so every new width is -1, and only the alignment fields carry results.
  TColumnFitSettings s = Settings(300, 2);  // samples are rows 0 and 49 only
  s.resize = false;
  const TColumnFitResult r = FitColumns({100, 100, 100, 100}, {}, cells, rows, s, m);
  EXPECT_EQ(r.newWidths, (std::vector<std::int32_t>{-1, -1, -1, -1}));
  // Row 17 is not sampled, yet it decides. Its empty cell keeps column 2 from aligning and leaves
  // its integer width at 0. Column 1 still aligns with '.' and ',' mixed, and "333" sets its width
  // to 30. Column 3 trims " 5 " to one digit, 10.
  EXPECT_EQ(r.decimalAligned, (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(r.hasFraction, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(r.intPartWidths, (std::vector<std::int32_t>{30, 30, 0, 10}));

  // Filtering out the one empty cell makes its column aligned.
  std::vector<std::int32_t> without17;
  for (const std::int32_t row : rows) {
    if (row != 17) without17.push_back(row);
  }
  const TColumnFitResult f = FitColumns({100, 100, 100, 100}, {}, cells, without17, s, m);
  EXPECT_TRUE(f.decimalAligned[2]);
  // Without row 17, column 2 holds only "22", which is 20 pixels.
  EXPECT_EQ(f.intPartWidths[2], 20);
}

TEST(FitColumns, AlignmentOffOrNothingToDo) {
  FixedWidthMeasurer m;
  const TCellRows cells = {{u"1"}, {u"2"}};
  TColumnFitSettings s = Settings();
  s.decimalAlign = false;
  TColumnFitResult r = FitColumns({100}, {u"n"}, cells, AllRows(cells), s, m);
  EXPECT_EQ(r.decimalAligned, (std::vector<bool>{false}));
  // With alignment off, resizing still works: the header "n" needs 34, more than a cell's 10+16 =
  // 26.
  EXPECT_EQ(r.newWidths, (std::vector<std::int32_t>{34}));

  s.resize = false;
  m.calls = 0;
  r = FitColumns({100}, {u"n"}, cells, AllRows(cells), s, m);
  // With neither resizing nor alignment, no text is measured at all.
  EXPECT_EQ(m.calls, 0);
  EXPECT_EQ(r.newWidths, (std::vector<std::int32_t>{-1}));
}

}  // namespace
}  // namespace quorin
