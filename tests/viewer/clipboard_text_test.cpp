// The texts of the grid's copy commands: the delimiter setting, rows and columns of the table
// model with CR LF after every line, cells copied exactly as the model holds them.
#include "viewer/core/ClipboardText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorin {
namespace {

TEST(ClipboardDelimiter, FirstCharacterOfTheSettingOrATab) {
  struct Case {
    std::u16string setting;
    std::u16string expected;
  } cases[] = {
      {u"", u"\t"},
      {u"\t", u"\t"},
      {u";;", u";"},
      {u"|x", u"|"},
      {u" ", u" "},
      {u"\U0001F600x", u"\U0001F600"},  // a character outside the BMP stays whole
  };
  for (const Case& c : cases) EXPECT_EQ(ColumnDelimiterFrom(c.setting), c.expected);
}

TEST(ClipboardRows, ModelRowOfAListItem) {
  const std::vector<int> visible = {2, -1, 0};
  EXPECT_EQ(ModelRowOfItem(visible, 0), 2);
  EXPECT_EQ(ModelRowOfItem(visible, 1), -1);  // a negative model row counts as none
  EXPECT_EQ(ModelRowOfItem(visible, 2), 0);
  EXPECT_EQ(ModelRowOfItem(visible, 3), -1);
  EXPECT_EQ(ModelRowOfItem(visible, -1), -1);
}

// Three model rows, shown filtered and sorted as 2, 0.
const TCellTable kCells = {
    {u"a1", u"b1"},
    {u"a2", u"b2"},
    {u"a\t3", u"line\r\nbreak"},
};
const std::vector<int> kVisible = {2, 0};

TEST(ClipboardRows, SelectedRowsJoinedByTheDelimiter) {
  EXPECT_EQ(BuildRowsText(kCells, {0, 1, 2}, {0, 1, 2}, u"\t"), u"a1\tb1\r\na2\tb2\r\na\t3\tline\r\nbreak\r\n");
  // List items stand for the rows they show; cells keep their tabs and line breaks.
  EXPECT_EQ(BuildRowsText(kCells, kVisible, {1}, u";"), u"a1;b1\r\n");
  EXPECT_EQ(BuildRowsText(kCells, kVisible, {0}, u";"), u"a\t3;line\r\nbreak\r\n");
  // A row with fewer cells, an empty row, items outside the visible rows.
  const TCellTable ragged = {{u"x"}, {}, {u"p", u"", u"q"}};
  EXPECT_EQ(BuildRowsText(ragged, {0, 1, 2}, {0, 1, 2, 5, -1}, u","), u"x\r\n\r\np,,q\r\n");
  EXPECT_EQ(BuildRowsText(kCells, kVisible, {}, u"\t"), u"");
}

TEST(ClipboardColumns, OneCellPerItemWhereTheRowHasTheColumn) {
  // All visible rows in list order: the filtered, sorted order.
  EXPECT_EQ(BuildColumnCellsText(kCells, kVisible, {0, 1}, 1), u"line\r\nbreak\r\nb1\r\n");
  EXPECT_EQ(BuildColumnCellsText(kCells, kVisible, {1}, 0), u"a1\r\n");
  const TCellTable ragged = {{u"x", u"y"}, {u"z"}, {u"", u""}};
  EXPECT_EQ(BuildColumnCellsText(ragged, {0, 1, 2}, {0, 1, 2}, 1), u"y\r\n\r\n");
  // Empty cells still give their line ends.
  EXPECT_EQ(BuildColumnCellsText(ragged, {2, 2}, {0, 1}, 0), u"\r\n\r\n");
  EXPECT_EQ(BuildColumnCellsText(kCells, kVisible, {0, 1}, -1), u"");
  EXPECT_EQ(BuildColumnCellsText(kCells, kVisible, {0, 1}, 5), u"");
  EXPECT_EQ(BuildColumnCellsText(kCells, {7}, {0}, 0), u"");  // a model row beyond the table
}

}  // namespace
}  // namespace quorin
