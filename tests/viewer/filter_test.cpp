/*
 * Tests the cell filter: ReadCellNumber reads a trimmed UTF-16 cell as a double, MatchesFilter
 * applies one filter text to one cell, and FilterRows keeps the row indices whose cells pass every
 * column's filter. Most checks are case tables. The short-number parsing is checked against
 * std::from_chars on random decimals.
 */
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/core/FilterMatch.h"
#include "viewer/core/FilterNumber.h"

namespace quorin {
namespace {

// The expected value is only compared when isNumber is true, so the value field of a rejected case
// is a placeholder.
struct NumberCase {
  std::u16string text;
  bool isNumber;
  double value;
};

TEST(CellNumber, ReadsTheNumberForms) {
  // Overflow such as "1e999" is expected to read as a signed infinity, and underflow such as
  // "1e-999" to read as zero.
  const double inf = INFINITY;
  const std::vector<NumberCase> cases = {
      {u"12", true, 12},        {u" -3.5 ", true, -3.5},  {u"1e3", true, 1000},
      {u"+.5", true, 0.5},      {u"5.", true, 5},         {u"-2E-2", true, -0.02},
      {u"\t7\r\n", true, 7},    {u"inf", true, inf},      {u"-INF", true, -inf},
      {u"+Inf", true, inf},     {u"1e999", true, inf},    {u"-1e999", true, -inf},
      {u"1e-999", true, 0},     {u"0.0", true, 0},
      {u"1,5", false, 0},       {u"12 kg", false, 0},     {u"0x1F", false, 0},
      {u"- 5", false, 0},       {u"", false, 0},          {u"   ", false, 0},
      {u".", false, 0},         {u"+", false, 0},         {u"1e", false, 0},
      {u"1e+", false, 0},       {u"e5", false, 0},        {u"1.2.3", false, 0},
      {u"infinity", false, 0},  {u"nanx", false, 0},      {u"\uFF11", false, 0},
      {u"1\u00A0", false, 0},   {u"--1", false, 0},
  };
  for (const NumberCase& c : cases) {
    // The sentinel makes a read that reports success without writing the value fail the
    // comparison, unless the expected value happens to equal it.
    double value = -12345;
    EXPECT_EQ(ReadCellNumber(c.text, value), c.isNumber) << std::string(c.text.begin(), c.text.end());
    if (c.isNumber) {
      EXPECT_EQ(value, c.value) << std::string(c.text.begin(), c.text.end());
    }
  }
}

TEST(CellNumber, NanAndTheLengthLimit) {
  double value = 0;
  // NaN is checked with std::isnan because NaN never compares equal, so EXPECT_EQ could not test
  // it.
  EXPECT_TRUE(ReadCellNumber(u"NaN", value));
  EXPECT_TRUE(std::isnan(value));
  EXPECT_TRUE(ReadCellNumber(u"-nan", value));
  EXPECT_TRUE(std::isnan(value));

  // A cell of 255 units is accepted and one of 256 is rejected.
  std::u16string longest(255, u'1');
  EXPECT_TRUE(ReadCellNumber(longest, value));
  EXPECT_FALSE(ReadCellNumber(longest + u"1", value));
  // The limit applies after trimming.
  EXPECT_TRUE(ReadCellNumber(u"  " + longest + u"  ", value));
}

TEST(CellNumber, ShortFormsReadExactlyAsTheGeneralParser) {
  // Short numbers take a quicker road; every one must give the parser's correctly rounded value.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int n = 0; n < 200000; ++n) {
    // About one text in three is negative.
    std::string text = (next() % 3 == 0) ? "-" : "";
    const int intDigits = static_cast<int>(next() % 10);
    const int fracDigits = static_cast<int>(next() % 9);
    for (int d = 0; d < intDigits; ++d) text += static_cast<char>('0' + next() % 10);
    // With no integer digits, at least one fractional digit is forced, so the text is never empty,
    // ".", or "-". For example, intDigits 0 and fracDigits 0 gives ".d".
    if (fracDigits > 0 || intDigits == 0) {
      text += '.';
      for (int d = 0; d < (intDigits == 0 ? fracDigits + 1 : fracDigits); ++d) {
        text += static_cast<char>('0' + next() % 10);
      }
    }
    // About one text in four gets an exponent in the range -30 to 30.
    if (next() % 4 == 0) {
      text += 'e';
      text += std::to_string(static_cast<int>(next() % 61) - 30);
    }
    double expected = 0;
    const char* first = text.c_str();
    std::from_chars(first, first + text.size(), expected);
    double value = -12345;
    ASSERT_TRUE(ReadCellNumber(std::u16string(text.begin(), text.end()), value)) << text;
    // memcmp compares bit patterns, so "-0.0" read as +0 fails here even though == would pass it.
    ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;  // -0 included
  }
}

struct FilterCase {
  std::u16string cell;
  std::u16string filter;
  bool caseSensitive;
  bool passes;
};

// In the ">10" cases, "abc" passes because ordinal order puts 'a' above '1'. In the "<10" cases,
// an empty cell is below any nonempty text.
TEST(MatchesFilter, FollowsTheFilterLanguage) {
  const std::vector<FilterCase> cases = {
      // Plain substring, ASCII-only case folding.
      {u"xABCx", u"abc", false, true},
      {u"xABCx", u"abc", true, false},
      {u"xabcx", u"ABC", false, true},
      {u"\u00E4bc", u"\u00C4BC", false, false},
      {u"anything", u"", false, true},
      {u"", u"", true, true},
      // A lone operator character is a plain substring.
      {u"a=b", u"=", false, true},
      {u"ab", u"=", false, false},
      {u"x!", u"!", false, true},
      {u"1<2", u"<", false, true},
      {u"12", u">", false, false},
      // Exact match.
      {u"abc", u"=abc", false, true},
      {u"ABC", u"=abc", false, true},
      {u"ABC", u"=abc", true, false},
      {u"abcd", u"=abc", false, false},
      {u"0", u"=0", false, true},
      {u"0.0", u"=0", false, false},
      // Does not contain.
      {u"xyz", u"!abc", false, true},
      {u"", u"!abc", false, true},
      {u"xabcx", u"!abc", false, false},
      {u"xABCx", u"!abc", false, false},
      {u"xABCx", u"!abc", true, true},
      // Greater than: numbers by value, others by ordinal order.
      {u"10.5", u">10", false, true},
      {u"1e2", u">10", false, true},
      {u" 12 ", u">10", false, true},
      {u"9", u">10", false, false},
      {u"10", u">10", false, false},
      {u"abc", u">10", false, true},
      {u"", u">10", false, false},
      // Less than.
      {u"", u"<10", false, true},
      {u"9.99", u"<10", false, true},
      {u"abc", u"<10", false, false},
      // A comma makes the operand text: ordinal order throughout.
      {u"1", u"<1,5", false, true},
      {u"10", u"<1,5", false, false},
      {u"1,4", u"<1,5", false, true},
      // NaN on either side fails the numeric comparison.
      {u"5", u">nan", false, false},
      {u"5", u"<nan", false, false},
      {u"NaN", u">1", false, false},
      {u"NaN", u"<1", false, false},
      // Text-wise order with folding: 'B' folds to 'b', which is above 'a'.
      {u"B", u">a", false, true},
      {u"B", u">a", true, false},
      {u"inf", u">1e308", false, true},
  };
  for (const FilterCase& c : cases) {
    EXPECT_EQ(MatchesFilter(c.cell, c.filter, c.caseSensitive), c.passes)
        << "cell '" << std::string(c.cell.begin(), c.cell.end()) << "' filter '"
        << std::string(c.filter.begin(), c.filter.end()) << "'";
  }
}

TEST(FilterRows, EveryFilterMustPassInItsColumn) {
  // Row 3 has only one cell, which tests how a missing cell is treated.
  const TCellRows cells = {
      {u"apple", u"3"},   // 0
      {u"banana", u"12"}, // 1
      {u"cherry", u"7"},  // 2
      {u"date"},          // 3: no cell in column 1
      {u"Apricot", u"20"} // 4
  };
  // Empty filters, or no filters at all, pass every row, including row 3 with its missing cell.
  EXPECT_EQ(FilterRows(cells, {u"", u""}, false), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(FilterRows(cells, {}, false), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  // "a" ignores case, so "Apricot" passes and only "cherry" fails.
  EXPECT_EQ(FilterRows(cells, {u"a", u""}, false), (std::vector<std::int32_t>{0, 1, 3, 4}));
  // Both filters must pass. Row 0 fails because 3 is not above 5, row 2 has no 'a', and row 3 has
  // no cell to compare.
  EXPECT_EQ(FilterRows(cells, {u"a", u">5"}, false), (std::vector<std::int32_t>{1, 4}));
  // Row 3 fails because its column 1 cell is missing, even though an empty cell would pass "<100".
  EXPECT_EQ(FilterRows(cells, {u"", u"<100"}, false), (std::vector<std::int32_t>{0, 1, 2, 4}));
  // With case sensitivity on, "Apricot" no longer contains "ap".
  EXPECT_EQ(FilterRows(cells, {u"ap", u""}, true), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(FilterRows(cells, {u"ap", u""}, false), (std::vector<std::int32_t>{0, 4}));
  // A filter for a column beyond every row passes nothing.
  EXPECT_TRUE(FilterRows(cells, {u"", u"", u"x"}, false).empty());
}

}  // namespace
}  // namespace quorin
