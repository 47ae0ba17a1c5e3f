// Structural edits on real files: insert an emptied copy of a row, delete a row, delete a column.
// Each is checked on the tree and table it leaves, the question it asks and the bytes saved.
#include <gtest/gtest.h>

#include <string>

#include "tests/win/editing_support.h"

namespace quorin {
namespace {

using edittest::ColumnTexts;
using edittest::EditCell;
using edittest::EditingViewer;
using edittest::EditStatus;
using edittest::ItemCount;
using edittest::RecordedFeedback;
using edittest::PressKey;
using edittest::SelectRow;
using edittest::SendCommand;
using edittest::ShowNode;

// Three rows with CRLF line ends and single-quoted kind values. In the saved bytes an inserted
// copy's attributes come out double-quoted, while untouched rows keep their 'a' and 'b' quotes and
// their line ends.
const char kList[] =
    "<list>\r\n"
    "  <item id=\"1\" kind='a'><name>pear</name></item>\r\n"
    "  <item id=\"2\" kind='b'><name>fig</name></item>\r\n"
    "  <item id=\"3\" kind='a'><name>plum</name></item>\r\n"
    "</list>\r\n";
// Column indices of kList's table: the id attribute is column 0 and the name element's text is
// column 2, while column 1 is @kind, as the grid-menu test's question shows.
constexpr int kIdCol = 0;
constexpr int kNameCol = 2;

// Every delete confirmation must carry these flags: Yes/No with a warning icon and No as the
// default button.
constexpr UINT kConfirmFlags = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;

// LVM_GETNEXTITEM from -1 searches from the first item, so this is the topmost selected item, or
// -1 when none is selected.
int SelectedItem(const TXmlViewer& v) {
  return static_cast<int>(SendMessageW(v.FListWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Inserts one copy below a middle row and one below the last row, then checks the table, the
// current cell, the status and the bytes saved.
TEST(InsertRow, BelowARowAndBelowTheLast) {
  RecordedFeedback feedback;
  EditingViewer viewer(kList);
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FViewMode, u"TABLE");
  SelectRow(v, 0);
  v.FCurCol = kNameCol;
  v.InsertRowBelow();
  EXPECT_TRUE(v.FModified);
  // The copy lands directly below row 0 with its values emptied, so ids read 1, empty, 2, 3 and
  // the old rows 1 and 2 move down one.
  EXPECT_EQ(ColumnTexts(v, kIdCol), (std::vector<std::u16string>{u"1", u"", u"2", u"3"}));
  // The copy is the selected, focused and current row, in the column that was current.
  EXPECT_EQ(SelectedItem(v), 1);
  EXPECT_EQ(v.FCurRow, 1);
  EXPECT_EQ(v.FCurCol, kNameCol);
  // The trailing " *" in the status marks the document as modified.
  EXPECT_EQ(EditStatus(v), u" EDIT MODE *");

  // Its attribute cells can be edited at once; its emptied element text has no place in the text.
  EditCell(v, 1, kIdCol, u"1b");
  // An attribute cell of the new row takes an edit at once: the committed edit closes the cell
  // editor.
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EditCell(v, 1, kNameCol, u"quince");
  // The copy's name element was emptied, and text typed for it is refused. The editor stays open
  // with the refused value.
  EXPECT_EQ(EditStatus(v), u" INVALID XML VALUE");
  // Escape drops the refused value; the later structural edits would otherwise stop at the open
  // editor.
  SendMessageW(v.FCellEditWnd, WM_KEYDOWN, VK_ESCAPE, 0);

  // After the first insertion the last row is index 3, so its copy must appear at index 4.
  SelectRow(v, 3);
  v.InsertRowBelow();
  EXPECT_EQ(SelectedItem(v), 4);
  EXPECT_TRUE(v.SaveFile());
  // Each copy sits on its own CRLF line with the original's indent, double-quoted empty attributes
  // and an empty name element; the edited id is "1b".
  EXPECT_EQ(viewer.FileBytes(),
            "<list>\r\n"
            "  <item id=\"1\" kind='a'><name>pear</name></item>\r\n"
            "  <item id=\"1b\" kind=\"\"><name></name></item>\r\n"
            "  <item id=\"2\" kind='b'><name>fig</name></item>\r\n"
            "  <item id=\"3\" kind='a'><name>plum</name></item>\r\n"
            "  <item id=\"\" kind=\"\"><name></name></item>\r\n"
            "</list>\r\n");
  // Insertion never asks a question.
  EXPECT_TRUE(feedback.questions.empty());
}

// Rows that cannot be copied and edits made outside edit mode leave the source untouched.
TEST(InsertRow, RowsThatCannotBeCopied) {
  RecordedFeedback feedback;
  EditingViewer viewer("<r a='1'><!--c--><x/></r>");
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FViewMode, u"SINGLE");  // rows: @a, the comment, x
  const std::u16string before = v.FSource;

  SelectRow(v, 0);
  v.InsertRowBelow();
  // An attribute row and a comment row cannot be copied: each refusal gives READ ONLY and a
  // warning beep.
  EXPECT_EQ(EditStatus(v), u" READ ONLY");
  SelectRow(v, 1);
  v.InsertRowBelow();
  EXPECT_EQ(EditStatus(v), u" READ ONLY");
  EXPECT_EQ(feedback.beeps, (std::vector<UINT>{MB_ICONWARNING, MB_ICONWARNING}));

  // The document's own table: its element cannot get a sibling.
  ShowNode(v, v.FDoc->Root());
  SelectRow(v, 0);
  v.InsertRowBelow();
  EXPECT_EQ(EditStatus(v), u" INSERT FAILED");
  EXPECT_EQ(feedback.beeps.back(), static_cast<UINT>(MB_ICONERROR));

  // Out of edit mode nothing happens at all.
  v.FEditMode = false;
  feedback.beeps.clear();
  SelectRow(v, 0);
  v.InsertRowBelow();
  EXPECT_TRUE(feedback.beeps.empty());
  // None of the four attempts changed the source or the modified flag.
  EXPECT_EQ(v.FSource, before);
  EXPECT_FALSE(v.FModified);
}

// The sort and the filter are dropped when the table is rebuilt after an insertion.
TEST(InsertRow, TheRebuiltTableIsUnsortedAndUnfiltered) {
  RecordedFeedback feedback;
  EditingViewer viewer(kList);
  TXmlViewer& v = *viewer;
  SetWindowTextW(v.FFilterEdits[1], L"a");  // kind
  v.ApplyFilter();
  // The first toggle sorts the id column ascending and the second toggle sorts it descending. With
  // the kind filter "a", that leaves rows 3 then 1.
  v.ToggleSortColumn(kIdCol);
  v.ToggleSortColumn(kIdCol);  // descending
  ASSERT_EQ(ColumnTexts(v, kIdCol), (std::vector<std::u16string>{u"3", u"1"}));
  // Row 1 of the sorted, filtered view is item 1, which is row 0 in document order.
  SelectRow(v, 1);  // id 1
  v.InsertRowBelow();
  // The rebuilt table is back in document order with all rows, so the copy of item 1 is at index 1
  // again.
  EXPECT_EQ(ColumnTexts(v, kIdCol), (std::vector<std::u16string>{u"1", u"", u"2", u"3"}));
  EXPECT_EQ(SelectedItem(v), 1);
  // -1 means no sort column.
  EXPECT_EQ(v.FSortColumn, -1);
  for (const std::u16string& text : v.FFilterTexts) EXPECT_TRUE(text.empty());
}

TEST(DeleteRow, AsksFirstAndRemovesTheRowWithItsLine) {
  RecordedFeedback feedback;
  EditingViewer viewer(kList);
  TXmlViewer& v = *viewer;
  SelectRow(v, 1);
  // The first question is answered No, and nothing may change: the row count stays 3.
  feedback.answers = {IDNO};
  v.DeleteRow();
  ASSERT_EQ(feedback.questions.size(), 1u);
  // The question names the row by its element name, not by its id.
  EXPECT_EQ(feedback.questions[0].text, u"Delete row \"item\"?");
  EXPECT_EQ(feedback.questions[0].flags, kConfirmFlags);
  EXPECT_EQ(feedback.questions[0].owner, v.FMainWnd);
  EXPECT_FALSE(v.FModified);
  EXPECT_EQ(ItemCount(v), 3);

  feedback.answers = {IDYES};
  // The same selected row (id 2) is asked about again and removed on Yes.
  v.DeleteRow();
  EXPECT_TRUE(v.FModified);
  EXPECT_EQ(ColumnTexts(v, kIdCol), (std::vector<std::u16string>{u"1", u"3"}));
  EXPECT_EQ(EditStatus(v), u" EDIT MODE *");
  EXPECT_TRUE(v.SaveFile());
  // The deleted item's whole line, with its leading blanks and CRLF, is gone from the saved file.
  EXPECT_EQ(viewer.FileBytes(),
            "<list>\r\n"
            "  <item id=\"1\" kind='a'><name>pear</name></item>\r\n"
            "  <item id=\"3\" kind='a'><name>plum</name></item>\r\n"
            "</list>\r\n");
}

// In the key/value layout of one element, each attribute is a row named by its key.
TEST(DeleteRow, AnAttributeRowOfTheKeyValueLayout) {
  RecordedFeedback feedback;
  EditingViewer viewer("<r>\n  <e x='1'  y=\"2\">t</e>\n</r>");
  TXmlViewer& v = *viewer;
  xml::Node* e = v.FDoc->DocumentElement()->FirstChild();
  ShowNode(v, e);
  ASSERT_EQ(v.FViewMode, u"SINGLE");
  SelectRow(v, 0);  // @x
  feedback.answers = {IDYES};
  v.DeleteRow();
  ASSERT_EQ(feedback.questions.size(), 1u);
  EXPECT_EQ(feedback.questions[0].text, u"Delete row \"x\"?");
  EXPECT_EQ(v.FSource, u"<r>\n  <e  y=\"2\">t</e>\n</r>");  // the blanks before x go with it
  EXPECT_EQ(e->Attribute(u"x"), nullptr);
  EXPECT_EQ(v.GetSelectedNode(), e);  // the tree reveals the element
}

// Deleting a column removes its value from every row in the document, including rows hidden by the
// filter.
TEST(DeleteColumn, RemovesTheValuesOfEveryRowFiltersNotwithstanding) {
  RecordedFeedback feedback;
  EditingViewer viewer(kList);
  TXmlViewer& v = *viewer;
  // The filter on the name column leaves only the "fig" row visible.
  SetWindowTextW(v.FFilterEdits[kNameCol], L"fig");
  v.ApplyFilter();
  ASSERT_EQ(ItemCount(v), 1);
  v.FCurCol = kNameCol;
  feedback.answers = {IDYES};
  v.DeleteColumn();
  ASSERT_EQ(feedback.questions.size(), 1u);
  // The question counts the values of all three rows, not the one row shown.
  EXPECT_EQ(feedback.questions[0].text, u"Delete column \"name\" (3 value(s))?");
  EXPECT_EQ(feedback.questions[0].flags, kConfirmFlags);
  EXPECT_EQ(ItemCount(v), 3);  // the rebuilt table is unfiltered
  EXPECT_TRUE(v.SaveFile());
  // Each name element goes whole, leaving every item with empty content.
  EXPECT_EQ(viewer.FileBytes(),
            "<list>\r\n"
            "  <item id=\"1\" kind='a'></item>\r\n"
            "  <item id=\"2\" kind='b'></item>\r\n"
            "  <item id=\"3\" kind='a'></item>\r\n"
            "</list>\r\n");
}

// Each way of refusing a column delete leaves the source and the modified flag as they were.
TEST(DeleteColumn, RefusalsChangeNothing) {
  RecordedFeedback feedback;
  EditingViewer viewer("<r><e x='1' y='2'/></r>");
  TXmlViewer& v = *viewer;
  ShowNode(v, v.FDoc->DocumentElement()->FirstChild());
  ASSERT_EQ(v.FViewMode, u"SINGLE");
  const std::u16string before = v.FSource;

  // The key column holds attribute names, which cannot be deleted: a warning beep and no question.
  v.FCurCol = 0;  // "Key"
  v.DeleteColumn();
  EXPECT_EQ(EditStatus(v), u" NOTHING TO DELETE");
  EXPECT_EQ(feedback.beeps, (std::vector<UINT>{MB_ICONWARNING}));
  EXPECT_TRUE(feedback.questions.empty());

  v.FCurCol = 1;  // "Value": the two attributes' ranges touch
  feedback.answers = {IDYES};
  // After Yes, the delete fails: the question was asked, the status is DELETE FAILED with an error
  // beep, and nothing changed.
  v.DeleteColumn();
  EXPECT_EQ(feedback.questions.size(), 1u);
  EXPECT_EQ(EditStatus(v), u" DELETE FAILED");
  EXPECT_EQ(feedback.beeps.back(), static_cast<UINT>(MB_ICONERROR));

  feedback.answers = {IDNO};
  // The status is cleared so that the status set after the No answer can be seen: " EDIT MODE"
  // without "*", since nothing was modified.
  v.SetEditStatus(u"");
  v.DeleteColumn();  // answered No
  EXPECT_EQ(EditStatus(v), u" EDIT MODE");

  // Column 5 does not exist: DeleteColumn returns silently, so the question count stays at 2.
  v.FCurCol = 5;  // no such column: nothing
  v.DeleteColumn();
  EXPECT_EQ(feedback.questions.size(), 2u);
  EXPECT_EQ(v.FSource, before);
  EXPECT_FALSE(v.FModified);
}

// With FlatViewLevel=1, each f element's k value becomes a column of its row; deleting such a
// column removes the f elements themselves.
TEST(DeleteColumn, KeyValueElementsOfAFlatTableGoWhole) {
  RecordedFeedback feedback;
  EditingViewer viewer(
      "<r>\n"
      " <row id='1'>\n  <f k='color' v='red'/>\n  <f k='size' v='2'/>\n </row>\n"
      " <row id='2'>\n  <f k='color' v='blue'/>\n </row>\n"
      "</r>",
      true, "FlatViewLevel=1\r\n");
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FViewMode, u"FLAT");
  int colorCol = -1;
  // The exact header text is not fixed here, so the first eight headers are searched for one that
  // ends in "color".
  for (int c = 0; c < 8; ++c) {
    std::u16string header;
    v.GetHeaderText(c, header);
    if (header.size() >= 5 && header.compare(header.size() - 5, 5, u"color") == 0) colorCol = c;
  }
  ASSERT_GE(colorCol, 0);
  v.FCurCol = colorCol;
  feedback.answers = {IDYES};
  v.DeleteColumn();
  ASSERT_EQ(feedback.questions.size(), 1u);
  // Both rows have a color f element, so two values are counted.
  EXPECT_NE(feedback.questions[0].text.find(u"(2 value(s))"), std::u16string::npos);
  // Each color element goes with its line; row 2 keeps only its line break and the indent before
  // </row>.
  EXPECT_EQ(v.FSource,
            u"<r>\n"
            u" <row id='1'>\n  <f k='size' v='2'/>\n </row>\n"
            u" <row id='2'>\n </row>\n"
            u"</r>");
}

// Rows that cannot be deleted, or an empty selection, leave the source as it was.
TEST(DeleteRow, RowsThatCannotGoChangeNothing) {
  RecordedFeedback feedback;
  EditingViewer viewer("<!--c--><r><a/><b/></r>");
  TXmlViewer& v = *viewer;
  const std::u16string before = v.FSource;

  // No selected row: nothing, not even a question.
  SelectRow(v, 0);
  // With no list selection but FCurRow still 0, DeleteRow must go by the list's selection and do
  // nothing, not even ask.
  SelectRow(v, -1);
  v.FCurRow = 0;
  v.DeleteRow();
  EXPECT_TRUE(feedback.questions.empty());

  // The document element: a document cannot lose it, whatever the answer.
  ShowNode(v, v.FDoc->Root());
  ASSERT_EQ(v.FViewMode, u"SINGLE");  // rows: the comment, r
  // Row 1 of the document's table is its element r; row 0 is the comment.
  SelectRow(v, 1);
  feedback.answers = {IDYES};
  // Even after Yes, the document element is kept: DELETE FAILED with one error beep.
  v.DeleteRow();
  ASSERT_EQ(feedback.questions.size(), 1u);
  EXPECT_EQ(feedback.questions[0].text, u"Delete row \"r\"?");
  EXPECT_EQ(EditStatus(v), u" DELETE FAILED");
  EXPECT_EQ(feedback.beeps, (std::vector<UINT>{MB_ICONERROR}));
  EXPECT_EQ(v.FSource, before);
  EXPECT_NE(v.FDoc->DocumentElement(), nullptr);
  EXPECT_FALSE(v.FModified);
}

// An open cell editor holds "]]>", which the edits refuse for this CDATA value. Each structural
// edit first tries to commit the editor, and that refusal, with its own warning beep, stops the
// edit before any question.
TEST(StructuralEdit, ARefusedValueInTheEditorStopsEveryEdit) {
  RecordedFeedback feedback;
  EditingViewer viewer("<r>\n  <i a='1'><c><![CDATA[x]]></c></i>\n  <i a='2'><c><![CDATA[y]]></c></i>\n</r>");
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FViewMode, u"TABLE");
  const std::u16string before = v.FSource;
  v.BeginCellEdit(0, 1);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  SetWindowTextW(v.FCellEditWnd, L"]]>");
  SelectRow(v, 0);
  v.FCurCol = 0;
  // Two Yes answers are queued for the deletes; since no question is asked, neither is used.
  feedback.answers = {IDYES, IDYES};
  v.InsertRowBelow();
  v.DeleteRow();
  v.DeleteColumn();
  EXPECT_TRUE(feedback.questions.empty());
  EXPECT_EQ(feedback.beeps, (std::vector<UINT>(3, MB_ICONWARNING)));  // the editor's own, each time
  EXPECT_EQ(edittest::ItemCount(v), 2);
  EXPECT_EQ(v.FSource, before);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  // Escape closes the editor that still holds the refused value.
  PressKey(v.FCellEditWnd, VK_ESCAPE);
}

// SendCommand returns 0 for each grid menu command here, and each command runs the same edit as
// the direct calls.
TEST(StructuralEdit, TheGridMenuCommandsRunTheEdits) {
  RecordedFeedback feedback;
  EditingViewer viewer(kList);
  TXmlViewer& v = *viewer;
  SelectRow(v, 2);
  // Row 2 is the last row, so its copy is appended as a fourth row.
  EXPECT_EQ(SendCommand(v, cmdInsertRowBelow), 0);
  EXPECT_EQ(ItemCount(v), 4);
  feedback.answers = {IDYES};
  EXPECT_EQ(SendCommand(v, cmdDeleteRow), 0);  // the inserted copy, selected by the insertion
  EXPECT_EQ(ItemCount(v), 3);
  // Column 1 is the kind attribute, so the question names it with "@".
  v.FCurCol = 1;
  feedback.answers = {IDYES};
  EXPECT_EQ(SendCommand(v, cmdDeleteColumn), 0);
  ASSERT_EQ(feedback.questions.size(), 2u);
  // After the copy's deletion, three rows remain, and each of them has a kind value.
  EXPECT_EQ(feedback.questions[1].text, u"Delete column \"@kind\" (3 value(s))?");
  EXPECT_EQ(SendCommand(v, cmdSave), 0);
  EXPECT_EQ(EditStatus(v), u" SAVED");
  EXPECT_EQ(viewer.FileBytes(),
            "<list>\r\n"
            "  <item id=\"1\"><name>pear</name></item>\r\n"
            "  <item id=\"2\"><name>fig</name></item>\r\n"
            "  <item id=\"3\"><name>plum</name></item>\r\n"
            "</list>\r\n");
  // cmdEditMode turns edit mode off here, and the status line becomes empty.
  EXPECT_EQ(SendCommand(v, cmdEditMode), 0);
  EXPECT_FALSE(v.FEditMode);
  EXPECT_EQ(EditStatus(v), u"");
  SelectRow(v, 0);
  SendCommand(v, cmdInsertRowBelow);  // outside edit mode: nothing
  EXPECT_EQ(ItemCount(v), 3);
  EXPECT_FALSE(v.FModified);
}

}  // namespace
}  // namespace quorin
