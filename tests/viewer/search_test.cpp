#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/core/SearchCells.h"

namespace quorin {
namespace {

std::vector<std::int32_t> AllRows(const TCellRows& cells) {
  std::vector<std::int32_t> rows;
  for (std::size_t i = 0; i < cells.size(); ++i) rows.push_back(static_cast<std::int32_t>(i));
  return rows;
}

struct Hit {
  std::int32_t row, col, pos;
  bool operator==(const Hit&) const = default;
};

// Runs one search and gives the hit as (row, col, pos), or (-1, -1, 0) when nothing was found.
class SearchFixture {
 public:
  explicit SearchFixture(std::initializer_list<TCellRow> cells) : cells_(cells), rows_(AllRows(cells_)) {}

  Hit Find(std::u16string_view text, std::int32_t flags) {
    const TGridSearchResult r = SearchGridCells(state_, text, flags, cells_, rows_);
    if (r.outcome != SearchOutcome::kFound) return {-1, -1, 0};
    return {r.row, r.col, r.pos};
  }
  TGridSearchResult Raw(std::u16string_view text, std::int32_t flags) {
    return SearchGridCells(state_, text, flags, cells_, rows_);
  }

  TGridSearchState state_;
  TCellRows cells_;
  std::vector<std::int32_t> rows_;
};

constexpr Hit kNone{-1, -1, 0};

TEST(GridSearch, WholeWordsAndWordCharacters) {
  SearchFixture s({{u"concatenate", u"a cat"}});
  EXPECT_EQ(s.Find(u"cat", kSearchWholeWords), (Hit{0, 1, 3}));
  SearchFixture plain({{u"concatenate", u"a cat"}});
  EXPECT_EQ(plain.Find(u"cat", 0), (Hit{0, 0, 4}));
  // Every code unit from U+0080 is a word character.
  SearchFixture wide({{u"cat\u0151"}, {u"(cat)"}});
  EXPECT_EQ(wide.Find(u"cat", kSearchWholeWords), (Hit{1, 0, 2}));
  EXPECT_TRUE(IsSearchWordChar(u'_'));
  EXPECT_TRUE(IsSearchWordChar(u'\u0080'));
  EXPECT_FALSE(IsSearchWordChar(u'-'));
  EXPECT_FALSE(IsSearchWordChar(u'\u007F'));
}

TEST(GridSearch, CaseFoldsAsciiOnly) {
  SearchFixture s({{u"Cat"}, {u"\u00E4"}});
  EXPECT_EQ(s.Find(u"CAT", 0), (Hit{0, 0, 1}));
  SearchFixture exact({{u"Cat"}, {u"CAT"}});
  EXPECT_EQ(exact.Find(u"CAT", kSearchMatchCase), (Hit{1, 0, 1}));
  SearchFixture umlaut({{u"\u00E4"}});
  EXPECT_EQ(umlaut.Find(u"\u00C4", 0), kNone);
}

TEST(GridSearch, SuccessiveMatchesNeverOverlap) {
  SearchFixture forwards({{u"aaaa", u"xaa"}});
  EXPECT_EQ(forwards.Find(u"aa", 0), (Hit{0, 0, 1}));
  EXPECT_EQ(forwards.Find(u"aa", 0), (Hit{0, 0, 3}));
  EXPECT_EQ(forwards.Find(u"aa", 0), (Hit{0, 1, 2}));
  EXPECT_EQ(forwards.Find(u"aa", 0), kNone);

  SearchFixture backwards({{u"xaa", u"aaaa"}});
  EXPECT_EQ(backwards.Find(u"aa", kSearchBackwards), (Hit{0, 1, 3}));
  EXPECT_EQ(backwards.Find(u"aa", kSearchBackwards), (Hit{0, 1, 1}));
  EXPECT_EQ(backwards.Find(u"aa", kSearchBackwards), (Hit{0, 0, 2}));
  EXPECT_EQ(backwards.Find(u"aa", kSearchBackwards), kNone);
}

TEST(GridSearch, RowByRowThenColumnByColumn) {
  SearchFixture s({{u"x", u"ab"}, {u"ab", u"x"}, {u"x", u"x"}, {u"x", u"ab"}});
  EXPECT_EQ(s.Find(u"ab", 0), (Hit{0, 1, 1}));
  EXPECT_EQ(s.Find(u"ab", 0), (Hit{1, 0, 1}));
  EXPECT_EQ(s.Find(u"ab", 0), (Hit{3, 1, 1}));
  SearchFixture back({{u"x", u"ab"}, {u"ab", u"x"}, {u"x", u"x"}, {u"x", u"ab"}});
  EXPECT_EQ(back.Find(u"ab", kSearchBackwards), (Hit{3, 1, 1}));
  EXPECT_EQ(back.Find(u"ab", kSearchBackwards), (Hit{1, 0, 1}));
}

TEST(GridSearch, ReversalStepsOverTheShownMatch) {
  // Forward hit at m, then backwards: the last match ending before m.
  SearchFixture s({{u"ab ab ab"}});
  EXPECT_EQ(s.Find(u"ab", 0), (Hit{0, 0, 1}));
  EXPECT_EQ(s.Find(u"ab", 0), (Hit{0, 0, 4}));
  EXPECT_EQ(s.Find(u"ab", kSearchBackwards), (Hit{0, 0, 1}));
  // Backward hit at m, then forwards: the first match at or after m + length.
  EXPECT_EQ(s.Find(u"ab", 0), (Hit{0, 0, 4}));
  // A find-first request that only reverses the direction continues from the hit.
  EXPECT_EQ(s.Find(u"ab", kSearchBackwards | kSearchFindFirst), (Hit{0, 0, 1}));
}

TEST(GridSearch, RestartsOnFindFirstAndChangedSearch) {
  SearchFixture s({{u"ab"}, {u"ab"}, {u"AB"}});
  EXPECT_EQ(s.Find(u"ab", 0), (Hit{0, 0, 1}));
  EXPECT_EQ(s.Find(u"ab", 0), (Hit{1, 0, 1}));
  // Same text and direction with find first: from the first cell again.
  EXPECT_EQ(s.Find(u"ab", kSearchFindFirst), (Hit{0, 0, 1}));
  EXPECT_EQ(s.Find(u"ab", 0), (Hit{1, 0, 1}));
  // Changed case bit: afresh.
  EXPECT_EQ(s.Find(u"AB", kSearchMatchCase), (Hit{2, 0, 1}));
  EXPECT_EQ(s.Find(u"ab", kSearchMatchCase), (Hit{0, 0, 1}));
  // An emptied last text (after a filter or sort) starts afresh, backwards at the last cell.
  s.state_.lastText.clear();
  EXPECT_EQ(s.Find(u"ab", kSearchBackwards), (Hit{2, 0, 1}));
}

TEST(GridSearch, NotFoundAndEmptyText) {
  SearchFixture s({{u"ab", u"cd"}, {u"ab"}});
  EXPECT_EQ(s.Raw(u"", 0).outcome, SearchOutcome::kEmptyText);
  EXPECT_TRUE(s.state_.lastText.empty());
  EXPECT_EQ(s.state_.pos, 1);

  EXPECT_EQ(s.Find(u"ab", 0), (Hit{0, 0, 1}));
  EXPECT_EQ(s.Find(u"ab", 0), (Hit{1, 0, 1}));
  EXPECT_EQ(s.Raw(u"ab", 0).outcome, SearchOutcome::kNotFound);
  // No wrap-around, but the cell of the last hit is searched again from its start.
  EXPECT_EQ(s.state_.row, 1);
  EXPECT_EQ(s.Find(u"ab", 0), (Hit{1, 0, 1}));

  SearchFixture empty({});
  EXPECT_EQ(empty.Raw(u"x", 0).outcome, SearchOutcome::kNotFound);
  EXPECT_EQ(empty.Raw(u"y", kSearchBackwards).outcome, SearchOutcome::kNotFound);
  EXPECT_EQ(empty.state_.col, -1);
}

TEST(GridSearch, FollowsTheVisibleRowOrder) {
  TGridSearchState state;
  const TCellRows cells = {{u"a1"}, {u"a2"}, {u"a3"}};
  const std::vector<std::int32_t> visible = {2, 0};
  TGridSearchResult r = SearchGridCells(state, u"a", 0, cells, visible);
  EXPECT_EQ(r.row, 0);  // list item 0 shows model row 2
  r = SearchGridCells(state, u"a", 0, cells, visible);
  EXPECT_EQ(r.row, 1);
  EXPECT_EQ(SearchGridCells(state, u"a", 0, cells, visible).outcome, SearchOutcome::kNotFound);
}

TEST(GridSearch, OverlappingOccurrencesAreTriedForWholeWords) {
  // "aa" whole word in "aaa aa": the occurrences at 1 and 2 touch word characters; 5 passes.
  SearchFixture s({{u"aaa aa"}});
  EXPECT_EQ(s.Find(u"aa", kSearchWholeWords), (Hit{0, 0, 5}));
  SearchFixture back({{u"aa aaa"}});
  EXPECT_EQ(back.Find(u"aa", kSearchWholeWords | kSearchBackwards), (Hit{0, 0, 1}));
}

}  // namespace
}  // namespace quorin
