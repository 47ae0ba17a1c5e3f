// Column fitting measures a text that recurs in a pass only once, and gives exactly what the plain
// pass gives, which measures every examined text afresh. The reference below is that plain pass,
// step by step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "viewer/core/DecimalAlign.h"
#include "viewer/core/GridFitting.h"
#include "viewer/core/TextWidthCache.h"

namespace quorin {
namespace {

// Widths that follow from no rule a cache could get right by accident, and a count of each text.
class CountingMeasurer final : public TextMeasurer {
 public:
  std::int32_t Width(std::u16string_view text) override {
    ++counts[std::u16string(text)];
    ++calls;
    std::uint32_t mixed = 7;
    for (const char16_t unit : text) mixed = mixed * 31 + unit;
    return text.empty() ? 0 : static_cast<std::int32_t>(3 * text.size() + mixed % 41);
  }
  std::map<std::u16string, int> counts;
  long calls = 0;
};

// The pass as it reads without any cache: every examined text measured where it is examined.
TColumnFitResult PlainPass(const std::vector<std::int32_t>& currentWidths, const std::vector<std::u16string>& headers,
                           const TCellRows& cells, const std::vector<std::int32_t>& visibleRows,
                           const TColumnFitSettings& s, TextMeasurer& measurer) {
  const std::size_t c = currentWidths.size();
  TColumnFitResult r;
  r.newWidths.assign(c, -1);
  r.intPartWidths.assign(c, 0);
  r.hasFraction.assign(c, false);
  r.decimalAligned.assign(c, false);
  if (!s.resize && !s.decimalAlign) return r;
  const std::int32_t m = static_cast<std::int32_t>(visibleRows.size());
  const std::int32_t n = MinPositive(m, s.maxSamples);
  std::vector<std::int32_t> limit(c, 0);
  for (std::size_t i = 0; i < c; ++i) {
    r.decimalAligned[i] = s.decimalAlign && n > 0;
    if (s.resize && currentWidths[i] != 0) {
      r.newWidths[i] = measurer.Width(i < headers.size() ? headers[i] : u"") + s.headerPadding;
      limit[i] = (c == 2 && i == 1) ? 0 : s.maxWidth;
      if (c == 2 && i == 0 && limit[0] > 0 && limit[0] < r.newWidths[0]) r.newWidths[0] = limit[0];
    }
  }
  auto measureCell = [&](std::size_t col, std::int32_t row, bool measure) {
    if (row < 0 || row >= static_cast<std::int32_t>(cells.size()) || col >= cells[row].size()) return;
    const std::u16string& t = cells[row][col];
    if (measure && r.newWidths[col] >= 0 && (limit[col] <= 0 || limit[col] > r.newWidths[col])) {
      r.newWidths[col] = std::max(r.newWidths[col], measurer.Width(t) + s.cellPadding);
      if (limit[col] > 0 && limit[col] < r.newWidths[col]) r.newWidths[col] = limit[col];
    }
    if (s.decimalAlign && r.decimalAligned[col]) {
      std::u16string intPart, fracPart;
      char16_t sep = 0;
      const int kind = SplitDecimalNumber(t, intPart, fracPart, sep);
      if (kind == 0) {
        r.decimalAligned[col] = false;
        r.hasFraction[col] = false;
        r.intPartWidths[col] = 0;
        return;
      }
      if (kind == 2) r.hasFraction[col] = true;
      r.intPartWidths[col] = std::max(r.intPartWidths[col], measurer.Width(intPart));
    }
  };
  std::vector<bool> sampled(visibleRows.size(), false);
  for (std::int32_t j = 0; j < n; ++j) {
    const std::int32_t k = SampleRowIndex(j, n, m);
    sampled[k] = true;
    for (std::size_t i = 0; i < c; ++i) measureCell(i, visibleRows[k], true);
  }
  if (s.decimalAlign) {
    std::vector<std::size_t> aligned;
    for (std::size_t i = 0; i < c; ++i) {
      if (r.decimalAligned[i]) aligned.push_back(i);
    }
    for (std::size_t k = 0; k < visibleRows.size(); ++k) {
      if (sampled[k]) continue;
      for (const std::size_t i : aligned) {
        if (r.decimalAligned[i]) measureCell(i, visibleRows[k], false);
      }
    }
  }
  return r;
}

// `value` in decimal after `before`.
std::u16string Number(long value, std::u16string before = u"") {
  const std::string digits = std::to_string(value);
  before.append(digits.begin(), digits.end());
  return before;
}

std::vector<std::int32_t> AllRows(std::size_t count) {
  std::vector<std::int32_t> rows(count);
  for (std::size_t i = 0; i < count; ++i) rows[i] = static_cast<std::int32_t>(i);
  return rows;
}

TColumnFitSettings Settings(std::int32_t samples = 1000, std::int32_t maxWidth = 300) {
  TColumnFitSettings s;
  s.maxSamples = samples;
  s.maxWidth = maxWidth;
  return s;
}

TEST(FitColumns, MeasuresEachRepeatedTextOncePerPass) {
  // Values 0 to 99 in every column and every row, the headers among them.
  TCellRows cells;
  for (int row = 0; row < 3000; ++row) {
    TCellRow cellRow;
    for (int col = 0; col < 5; ++col) cellRow.push_back(Number((row * 7 + col * 13) % 100));
    cells.push_back(cellRow);
  }
  const std::vector<std::u16string> headers = {u"7", u"b", u"c", u"d", u"e"};
  CountingMeasurer m;
  FitColumns({100, 100, 100, 100, 100}, headers, cells, AllRows(cells.size()), Settings(), m);
  EXPECT_EQ(m.counts.size(), 104u);
  for (const auto& [text, count] : m.counts) {
    EXPECT_EQ(count, 1) << std::string(text.begin(), text.end());
  }
  // A new pass measures again: the font may have changed between the two.
  FitColumns({100, 100, 100, 100, 100}, headers, cells, AllRows(cells.size()), Settings(), m);
  EXPECT_EQ(m.counts[u"42"], 2);
}

// Columns of every kind the alignment tells apart, in rows enough to fill the cache with distinct
// texts, under settings that change which cells are measured.
TEST(FitColumns, GivesWhatThePlainPassGives) {
  const std::size_t rowCount = 24000;
  const std::u16string longText(400, u'w');
  TCellRows cells;
  for (std::size_t i = 0; i < rowCount; ++i) {
    const long row = static_cast<long>(i);
    TCellRow r;
    r.push_back(Number(row % 100));                                                  // repeated integers
    r.push_back(Number(row));                                                        // distinct integers
    r.push_back(Number(row % 37) + (row % 3 == 0 ? u"," : u".") + Number(row % 11));  // fractions
    r.push_back(Number(row % 500, row % 2 ? u"-" : u"+"));                         // signs
    r.push_back(row == 20001 ? u"n/a" : Number(row % 9, u" ") + u" ");              // a word late
    r.push_back(row % 5 == 0 ? longText + Number(row % 4) : Number(row % 1000) + u".5");  // long texts
    r.push_back(Number(row * 7919 % 1000003) + u"." + Number(row));                   // distinct fractions
    r.push_back(row % 4 == 0 ? u"" : Number(row % 50));                              // empty cells
    if (row % 10 == 3) r.resize(5);                                                  // a short row
    cells.push_back(r);
  }
  const std::vector<std::u16string> headers = {u"a", u"id", u"f", u"s", u"late", longText, u"df", u"e"};
  const std::vector<std::int32_t> widths(8, 100);
  std::vector<std::int32_t> reversed = AllRows(rowCount);
  std::reverse(reversed.begin(), reversed.end());
  std::vector<std::int32_t> filtered;
  for (std::int32_t row = 0; row < static_cast<std::int32_t>(rowCount); row += 3) filtered.push_back(row);

  struct Variant {
    const char* name;
    std::vector<std::int32_t> widths;
    std::vector<std::int32_t> rows;
    TColumnFitSettings settings;
  };
  TColumnFitSettings noResize = Settings();
  noResize.resize = false;
  TColumnFitSettings noAlign = Settings();
  noAlign.decimalAlign = false;
  std::vector<std::int32_t> hidden = widths;
  hidden[2] = 0;
  const Variant variants[] = {
      {"defaults", widths, AllRows(rowCount), Settings()},
      {"alignment only", widths, AllRows(rowCount), noResize},
      {"widths only", widths, AllRows(rowCount), noAlign},
      {"seven samples", widths, AllRows(rowCount), Settings(7)},
      {"every row a sample, no limit", widths, AllRows(rowCount), Settings(100000, 0)},
      {"reversed rows", widths, reversed, Settings()},
      {"filtered rows", hidden, filtered, Settings(1000, 50)},
      {"two columns", {100, 100}, AllRows(rowCount), Settings(500, 40)},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    CountingMeasurer plainMeasurer, measurer;
    const TColumnFitResult expected = PlainPass(v.widths, headers, cells, v.rows, v.settings, plainMeasurer);
    const TColumnFitResult r = FitColumns(v.widths, headers, cells, v.rows, v.settings, measurer);
    EXPECT_EQ(r.newWidths, expected.newWidths);
    EXPECT_EQ(r.intPartWidths, expected.intPartWidths);
    EXPECT_EQ(r.hasFraction, expected.hasFraction);
    EXPECT_EQ(r.decimalAligned, expected.decimalAligned);
    EXPECT_LE(measurer.calls, plainMeasurer.calls);
  }
}

// Beyond what it can hold, the cache still answers what the measurer answers. Once full, it keeps
// answering the texts it holds without measuring them while they recur, as values 0 to 99 do beside
// a column of row ids.
TEST(TextWidthCache, AnswersAsTheMeasurerBeyondItsBounds) {
  CountingMeasurer plain, counted;
  TextWidthCache cache(counted);
  const std::u16string huge(TextWidthCache::kMostUnits, u'h');
  EXPECT_EQ(cache.Width(u"first"), plain.Width(u"first"));
  EXPECT_EQ(cache.Width(huge), plain.Width(huge));  // too long to hold beside "first"
  EXPECT_EQ(cache.Width(huge), plain.Width(huge));
  EXPECT_EQ(counted.counts[huge], 2);
  for (long i = 0; i < 3 * static_cast<long>(TextWidthCache::kMostTexts); ++i) {
    const std::u16string id = Number(i, u"#");
    const std::u16string value = Number(i % 100);
    ASSERT_EQ(cache.Width(id), plain.Width(id)) << i;
    ASSERT_EQ(cache.Width(value), plain.Width(value)) << i;
  }
  EXPECT_EQ(counted.counts[u"first"], 1);
  EXPECT_EQ(counted.counts[u"42"], 1);
  EXPECT_EQ(counted.counts[Number(3 * static_cast<long>(TextWidthCache::kMostTexts) - 1, u"#")], 1);
  EXPECT_EQ(cache.Width(u""), 0);
}

}  // namespace
}  // namespace quorin
