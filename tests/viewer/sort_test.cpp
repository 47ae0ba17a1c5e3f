/*
 * Tests how visible rows are compared and sorted by one column. CompareCellValues orders texts
 * that read as numbers by value and other texts through a locale comparison; when the comparison
 * function it is given returns 0, it uses code-unit order instead. SortVisibleRows reorders a list
 * of row indexes in place with a stable sort, and RestoreDocumentOrder puts any list back into
 * ascending index order. ReferenceSort is a top-down merge sort that the fast path must match
 * exactly, and StepSortState turns repeated header clicks into a sort action.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/core/SortRows.h"

namespace quorin {
namespace {

// Returns 0 for every pair, which CompareCellValues treats as a failed locale comparison, as the
// fallback test shows.
int FailingCompare(std::u16string_view, std::u16string_view) { return 0; }

// Maps row indexes back to their column-0 texts so an expected order reads as texts; every index
// must be within cells and each row must have a cell.
std::vector<std::u16string> Column(const TCellRows& cells, const std::vector<std::int32_t>& rows) {
  std::vector<std::u16string> out;
  for (const std::int32_t r : rows) out.push_back(cells[r][0]);
  return out;
}

TCellRows OneColumn(const std::vector<std::u16string>& texts) {
  TCellRows cells;
  for (const auto& t : texts) cells.push_back({t});
  return cells;
}

// The identity order 0..n-1, which is document order for the sort and restore tests.
std::vector<std::int32_t> AllRows(const TCellRows& cells) {
  std::vector<std::int32_t> rows;
  for (std::size_t i = 0; i < cells.size(); ++i) rows.push_back(static_cast<std::int32_t>(i));
  return rows;
}

// Expected values are -1, 0 or 1. "2" before "10" shows comparison by value, not text. "10" equals
// "1e1" because both read as 10. " 3 " equals "3", so spaces around a number are ignored. A NaN
// compares equal to any number.
TEST(CompareCellValues, NumbersByValueOthersByLocaleOrder) {
  struct Case {
    std::u16string a, b;
    int expected;
  };
  const std::vector<Case> cases = {
      {u"2", u"10", -1},       {u"10", u"9.5", 1},     {u"10", u"1e1", 0},
      {u" 3 ", u"3", 0},       {u"-1", u"-2", 1},      {u"NaN", u"5", 0},
      {u"5", u"nan", 0},       {u"item1", u"Item2", -1}, {u"Item2", u"item10", -1},
      {u"abc", u"ABC", 0},     {u"b", u"A", 1},        {u"", u"a", -1},
      // A number against a text goes to the locale comparison.
      {u"10", u"abc", -1},
  };
  for (const Case& c : cases) {
    // The failure message narrows each code unit to a char, which reads correctly here only
    // because every case text is ASCII.
    EXPECT_EQ(CompareCellValues(c.a, c.b), c.expected)
        << std::string(c.a.begin(), c.a.end()) << " vs " << std::string(c.b.begin(), c.b.end());
  }
}

TEST(CompareCellValues, FallsBackToOrdinalOrderWhenTheLocaleComparisonFails) {
  EXPECT_EQ(CompareCellValues(u"B", u"a", FailingCompare), -1);  // 'B' (0x42) below 'a' (0x61)
  // With code-unit order, a text sorts after its own prefix.
  EXPECT_EQ(CompareCellValues(u"ab", u"a", FailingCompare), 1);
  EXPECT_EQ(CompareCellValues(u"x", u"x", FailingCompare), 0);
  EXPECT_EQ(CompareCellValues(u"2", u"10", FailingCompare), -1);  // numbers never ask the locale
}

// Ascending gives 2, 9.5, then the tie 10 and 1e1 in input order. Descending from that order still
// keeps 10 before 1e1.
TEST(SortVisibleRows, AscendingDescendingAndStableTies) {
  const TCellRows cells = OneColumn({u"2", u"10", u"9.5", u"1e1"});
  std::vector<std::int32_t> rows = AllRows(cells);
  SortVisibleRows(rows, cells, 0, false);
  EXPECT_EQ(Column(cells, rows), (std::vector<std::u16string>{u"2", u"9.5", u"10", u"1e1"}));
  SortVisibleRows(rows, cells, 0, true);
  // Ties keep their order in both directions.
  EXPECT_EQ(Column(cells, rows), (std::vector<std::u16string>{u"10", u"1e1", u"9.5", u"2"}));
  // Restoring ignores the current order and sorts the indexes back to 0..3.
  RestoreDocumentOrder(rows);
  EXPECT_EQ(rows, (std::vector<std::int32_t>{0, 1, 2, 3}));
}

// "abc" and "ABC" tie, so input order keeps "abc" first. The expected Item2 before item10 shows
// digit runs ordered by value in this comparison.
TEST(SortVisibleRows, LocaleOrderOfTexts) {
  const TCellRows cells = OneColumn({u"item10", u"Item2", u"item1", u"abc", u"ABC"});
  std::vector<std::int32_t> rows = AllRows(cells);
  SortVisibleRows(rows, cells, 0, false);
  EXPECT_EQ(Column(cells, rows),
            (std::vector<std::u16string>{u"abc", u"ABC", u"item1", u"Item2", u"item10"}));
}

TEST(SortVisibleRows, ASecondSortKeepsTheFirstOrderAmongTies) {
  const TCellRows cells = {
      {u"c", u"1"}, {u"a", u"2"}, {u"b", u"1"}, {u"d", u"2"}, {u"e", u"1"},
  };
  std::vector<std::int32_t> rows = AllRows(cells);
  SortVisibleRows(rows, cells, 0, true);  // e d c b a
  EXPECT_EQ(rows, (std::vector<std::int32_t>{4, 3, 0, 2, 1}));
  // Trace: after the first sort the rows are 4,3,0,2,1. Column 1 holds "1" for rows 4,0,2 and "2"
  // for rows 3,1, so ascending order with stable ties gives 4,0,2,3,1.
  SortVisibleRows(rows, cells, 1, false);
  EXPECT_EQ(rows, (std::vector<std::int32_t>{4, 0, 2, 3, 1}));
}

TEST(SortVisibleRows, SortsOnlyTheVisibleRowsAndRestoresTheirOrder) {
  const TCellRows cells = OneColumn({u"5", u"4", u"3", u"2", u"1", u"0"});
  std::vector<std::int32_t> rows = {0, 2, 3, 5};
  // The rows hold texts 5,3,2,0, so ascending order is row 5, 3, 2, 0. Rows 1 and 4 never enter
  // the list.
  SortVisibleRows(rows, cells, 0, false);
  EXPECT_EQ(rows, (std::vector<std::int32_t>{5, 3, 2, 0}));
  // Ascending indexes are the document order of just the visible rows.
  RestoreDocumentOrder(rows);
  EXPECT_EQ(rows, (std::vector<std::int32_t>{0, 2, 3, 5}));

  std::vector<std::int32_t> one = {3};
  SortVisibleRows(one, cells, 0, false);
  EXPECT_EQ(one, (std::vector<std::int32_t>{3}));
  std::vector<std::int32_t> none;
  SortVisibleRows(none, cells, 0, false);
  RestoreDocumentOrder(none);
  EXPECT_TRUE(none.empty());
}

// The plain top-down merge sort over a fresh comparison of the texts at every step.
std::vector<std::int32_t> ReferenceSort(const TCellRows& cells, std::vector<std::int32_t> rows,
                                        bool descending) {
  // One scratch buffer is shared by every recursion level, and each level uses only its own lo..hi
  // slots. Both bounds are inclusive.
  std::vector<std::int32_t> temp(rows.size());
  // A generic lambda cannot name itself, so it receives itself as self in order to recurse.
  auto mergeSort = [&](auto&& self, std::int64_t lo, std::int64_t hi) -> void {
    if (lo >= hi) return;
    const std::int64_t mid = (lo + hi) / 2;
    self(self, lo, mid);
    self(self, mid + 1, hi);
    std::int64_t i = lo, j = mid + 1, k = lo;
    while (i <= mid && j <= hi) {
      const int r = CompareCellValues(cells[rows[i]][0], cells[rows[j]][0]);
      // The right element is taken only when it is strictly greater in the sort direction, so ties
      // always take the left run first. This keeps the sort stable both ways, because descending
      // only negates r.
      if ((descending ? -r : r) > 0) {
        temp[k++] = rows[j++];
      } else {
        temp[k++] = rows[i++];
      }
    }
    while (i <= mid) temp[k++] = rows[i++];
    while (j <= hi) temp[k++] = rows[j++];
    for (k = lo; k <= hi; ++k) rows[k] = temp[k];
  };
  // hi is size-1 in signed 64-bit arithmetic, so an empty list gives hi = -1 and returns at once
  // instead of wrapping.
  mergeSort(mergeSort, 0, static_cast<std::int64_t>(rows.size()) - 1);
  return rows;
}

TEST(SortVisibleRows, IsExactlyTheMergeSortOfAFreshComparison) {
  // Numbers, texts and NaN mixed: the comparison is not a total order, so the result depends on
  // the merge sort's exact steps; reading numbers once must give the same result as reading them
  // at every comparison.
  const TCellRows cells = OneColumn({u"b", u"10", u"NaN", u"2", u"a", u"1e1", u"x9", u"3", u"nan",
                                     u"-1", u"B", u"", u"20", u"x10", u"1"});
  std::vector<std::int32_t> rows = AllRows(cells);
  SortVisibleRows(rows, cells, 0, true);
  // Both sorts start from the same identity order, so any difference comes from the order of
  // comparisons alone.
  EXPECT_EQ(rows, ReferenceSort(cells, AllRows(cells), true));
}

TEST(SortVisibleRows, AColumnOfNumbersGivesTheMergeSortsOrder) {
  // Many ties, both zeros, infinities, negative values and forms that read alike: the quicker
  // sort of an all-number column must give exactly the merge sort's order, both ways, from any
  // starting order.
  const std::vector<std::u16string> forms = {u"0",    u"-0",  u"0.0", u"1",    u"1.0", u"1e0",
                                             u"-1",   u"2.5", u"-2.5", u"inf", u"-inf", u"1e308",
                                             u"-1e-308", u"4e-320", u"123456789012345678", u" 7 "};
  // A fixed-seed xorshift generator, so every run builds the same column and the same shuffle.
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::vector<std::u16string> texts;
  for (int i = 0; i < 3000; ++i) texts.push_back(forms[next() % forms.size()]);
  const TCellRows cells = OneColumn(texts);
  std::vector<std::int32_t> start = AllRows(cells);
  // A Fisher-Yates shuffle of the starting order, so the sort does not begin from document order.
  for (std::size_t i = start.size() - 1; i > 0; --i) std::swap(start[i], start[next() % (i + 1)]);
  for (const bool descending : {false, true}) {
    std::vector<std::int32_t> rows = start;
    SortVisibleRows(rows, cells, 0, descending);
    // The message prints the direction that failed.
    EXPECT_EQ(rows, ReferenceSort(cells, start, descending)) << descending;
  }
}

// Each call takes the clicked column, the column count and the sort state by reference. The first
// click on a column sorts ascending, the second sorts descending, and the third restores document
// order and clears the column to -1.
TEST(StepSortState, CyclesAscendingDescendingOff) {
  std::int32_t column = -1;
  bool descending = false;
  EXPECT_EQ(StepSortState(1, 3, column, descending), SortStep::kSortAscending);
  EXPECT_EQ(column, 1);
  EXPECT_FALSE(descending);
  EXPECT_EQ(StepSortState(1, 3, column, descending), SortStep::kSortDescending);
  EXPECT_TRUE(descending);
  EXPECT_EQ(StepSortState(1, 3, column, descending), SortStep::kRestoreOrder);
  EXPECT_EQ(column, -1);
  EXPECT_FALSE(descending);

  EXPECT_EQ(StepSortState(0, 3, column, descending), SortStep::kSortAscending);
  EXPECT_EQ(StepSortState(0, 3, column, descending), SortStep::kSortDescending);
  // Clicking another column while the current one is descending starts that column ascending.
  EXPECT_EQ(StepSortState(2, 3, column, descending), SortStep::kSortAscending);
  EXPECT_EQ(column, 2);
  EXPECT_FALSE(descending);

  // A column outside 0..count-1 does nothing and leaves the state as it was.
  EXPECT_EQ(StepSortState(3, 3, column, descending), SortStep::kNothing);
  EXPECT_EQ(StepSortState(-1, 3, column, descending), SortStep::kNothing);
  EXPECT_EQ(column, 2);
}

}  // namespace
}  // namespace quorin
