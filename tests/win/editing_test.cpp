// Cell editing on the real windows: the editor over a cell, commits that rewrite only the value
// in the text and the DOM, refused values, read-only cells, and what the file holds after saving.
#include <gtest/gtest.h>

#include <string>

#include "tests/win/editing_support.h"
#include "tests/win/support/HeldKeys.h"

namespace quorin {
namespace {

using edittest::ColumnTexts;
using edittest::EditCell;
using edittest::EditingViewer;
using edittest::EditStatus;
using edittest::ItemText;
using edittest::PressKey;
using edittest::RecordedFeedback;
using edittest::ClickCell;
using edittest::DoubleClickCell;
using edittest::SelectRow;
using edittest::SelectTab;
using edittest::SelectTreeItem;
using edittest::SendCommand;
using edittest::ShowNode;
using edittest::WindowText;

// Indented, with CR LF line ends and a comment, so that a save shows whether anything else moved.
const char kItems[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- stock -->\r\n"
    "<list>\r\n"
    "  <item id=\"3\"   kind='a'><name>pear</name><note><![CDATA[x<y]]></note></item>\r\n"
    "  <item id=\"10\"  kind='b'><name>fig &amp; co</name><note><![CDATA[z]]></note></item>\r\n"
    "</list>\r\n";
// Columns of the TABLE view of <list>.
constexpr int kIdCol = 0;
constexpr int kKindCol = 1;
constexpr int kNameCol = 2;
// The note cells come from CDATA sections, so they are the cells the tests below fill with "]]>",
// which a CDATA section cannot hold and the viewer refuses.
constexpr int kNoteCol = 3;

// Three commits on two rows, then one save: the file must equal kItems with only those three
// values replaced, each escaped for where it stands, while the declaration, comment, indentation
// and CR LF line ends stay byte for byte.
TEST(CellEdit, CommitRewritesOnlyTheValueAndSaveWritesIt) {
  RecordedFeedback feedback;
  EditingViewer viewer(kItems);
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FViewMode, u"TABLE");

  // BeginCellEdit is called directly rather than through EditCell so that the editor can be
  // checked before any text is typed.
  v.BeginCellEdit(1, kNameCol);
  const HWND editor = v.FCellEditWnd;
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(GetParent(editor), v.FListWnd);
  EXPECT_EQ(GetDlgCtrlID(editor), kCellEditId);
  // (The edit control draws WS_BORDER itself and takes the bit out of its style.)
  const DWORD style = static_cast<DWORD>(GetWindowLongW(editor, GWL_STYLE));
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL), static_cast<DWORD>(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL));
  EXPECT_EQ(WindowText(editor), u"fig & co");  // the node's value, not escaped
  // Over the cell: the column's edges, the row's label top and bottom.
  RECT column{};
  ASSERT_TRUE(v.GetColumnRect(kNameCol, column));
  RECT label{};
  // LVM_GETITEMRECT reads which rectangle is wanted from the left field, so LVIR_LABEL is set
  // there before the call and the result overwrites the whole rectangle.
  label.left = LVIR_LABEL;
  SendMessageW(v.FListWnd, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label));
  RECT placed{};
  GetWindowRect(editor, &placed);
  // The RECT is passed as its two corner POINTs, turning screen coordinates into list client
  // coordinates, the same space as the column and label rectangles.
  MapWindowPoints(nullptr, v.FListWnd, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, column.left);
  EXPECT_EQ(placed.right, column.right);
  EXPECT_EQ(placed.top, label.top);
  EXPECT_EQ(placed.bottom, label.bottom);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(editor, WM_GETFONT, 0, 0)), v.FFont.get());
  EXPECT_EQ(GetFocus(), editor);
  DWORD selStart = 0, selEnd = 0;
  // The whole value is selected, characters 0 to 8 of "fig & co", so the first keystroke replaces
  // it.
  SendMessageW(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
  EXPECT_EQ(selStart, 0u);
  EXPECT_EQ(selEnd, 8u);
  EXPECT_EQ(EditStatus(v), u" EDITING");

  // Element text with <, >, & and a double quote: on saving, the first three become entities and
  // the quote stays as typed, as the expected bytes below show.
  SetWindowTextW(editor, L"plum <ripe> & \"sweet\"");
  PressKey(editor, VK_RETURN);
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(GetFocus(), v.FListWnd);
  EXPECT_TRUE(v.FModified);
  EXPECT_EQ(ItemText(v, 1, kNameCol), u"plum <ripe> & \"sweet\"");
  EXPECT_EQ(EditStatus(v), u" EDIT MODE *");
  EXPECT_TRUE(feedback.beeps.empty());

  // Attribute values keep their own quote character.
  EditCell(v, 0, kKindCol, u"it's");
  // id is delimited by double quotes and kind by single quotes, so only the quote matching the
  // delimiter is escaped: &quot; here, &apos; in kind.
  EditCell(v, 0, kIdCol, u"\"4\"");

  std::string expected = kItems;
  // Each replacement must find its text in kItems; an ASSERT inside this lambda records the
  // failure but ends only the lambda.
  auto replace = [&expected](const std::string& from, const std::string& to) {
    const auto at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("fig &amp; co", "plum &lt;ripe&gt; &amp; \"sweet\"");
  replace("kind='a'", "kind='it&apos;s'");
  replace("id=\"3\"", "id=\"&quot;4&quot;\"");
  EXPECT_EQ(viewer.FileBytes(), kItems);  // nothing is written before the save
  EXPECT_TRUE(v.SaveFile());
  EXPECT_EQ(viewer.FileBytes(), expected);
  EXPECT_FALSE(v.FModified);
  EXPECT_TRUE(v.FEncodingInfo.Text.empty()) << "the viewer keeps one copy of the text";
  EXPECT_EQ(EditStatus(v), u" SAVED");
  // An empty status falls back to the mode; with FModified cleared by the save, no asterisk
  // follows it.
  v.SetEditStatus(u"");
  EXPECT_EQ(EditStatus(v), u" EDIT MODE");
}

// A refused commit leaves the typed text, the source and FModified as they were, and blocks every
// way out except Escape.
TEST(CellEdit, RefusedValueKeepsTheEditorOpenUntilEsc) {
  RecordedFeedback feedback;
  EditingViewer viewer(kItems);
  TXmlViewer& v = *viewer;
  const std::u16string before = v.FSource;

  // "]]>" would end the CDATA section of the note, so this commit is refused.
  EditCell(v, 0, kNoteCol, u"a]]>b");
  const HWND editor = v.FCellEditWnd;
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(IsWindowVisible(editor));
  EXPECT_EQ(GetFocus(), editor);
  EXPECT_EQ(WindowText(editor), u"a]]>b");
  EXPECT_EQ(EditStatus(v), u" INVALID XML VALUE");
  EXPECT_EQ(feedback.beeps, (std::vector<UINT>{MB_ICONWARNING}));
  EXPECT_EQ(v.FSource, before);
  EXPECT_FALSE(v.FModified);

  // A pending refused value blocks saving, closing and a second editor.
  EXPECT_FALSE(v.SaveFile());
  EXPECT_FALSE(v.CloseQuery());
  // The second BeginCellEdit leaves the open editor in place instead of moving it to row 1.
  v.BeginCellEdit(1, kNameCol);
  EXPECT_EQ(v.FCellEditWnd, editor);
  // Neither the refused save nor the refused close asked anything: no message box was raised.
  EXPECT_TRUE(feedback.questions.empty());
  EXPECT_EQ(viewer.FileBytes(), kItems);

  // Escape drops the refused text; the cell shows its old value and closing is allowed again.
  PressKey(editor, VK_ESCAPE);
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_EQ(v.FSource, before);
  EXPECT_EQ(ItemText(v, 0, kNoteCol), u"x<y");
  EXPECT_EQ(EditStatus(v), u" EDIT MODE");
  EXPECT_TRUE(v.CloseQuery());
}

// Where the open editor lies and where its cell lies now, both in list client coordinates.
RECT EditorRect(const TXmlViewer& v) {
  // GetWindowRect gives screen coordinates; mapping both corners puts them in the list's client
  // space.
  RECT rect{};
  GetWindowRect(v.FCellEditWnd, &rect);
  MapWindowPoints(nullptr, v.FListWnd, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT EditedCellRect(TXmlViewer& v) {
  RECT rect{};
  // The rectangle is taken for FEditRow and FEditCol, the cell the editor was opened on, as it
  // lies after the change.
  v.GetColumnRect(v.FEditCol, rect);
  RECT label{};
  label.left = LVIR_LABEL;
  SendMessageW(v.FListWnd, LVM_GETITEMRECT, v.FEditRow, reinterpret_cast<LPARAM>(&label));
  rect.top = label.top;
  rect.bottom = label.bottom;
  return rect;
}

// A refused value keeps the editor open through a zoom or a DPI change: it takes the new font
// (the old one is deleted) and moves over its cell's new place.
TEST(CellEdit, AnEditorLeftOpenFollowsAZoomOrADpiChange) {
  // Captureless lambdas convert to the plain function pointer in change.
  struct Case {
    const char* name;
    void (*change)(TXmlViewer& v);
  };
  const Case cases[] = {
      {"Ctrl+keypad plus",
       [](TXmlViewer& v) {
         test::HeldKeys ctrl(true);
         // Four zoom steps, enough that the cell's rectangle differs from before, which the checks
         // below require.
         for (int step = 0; step < 4; ++step) PressKey(v.FMainWnd, VK_ADD);
       }},
      {"Ctrl+keypad minus",
       [](TXmlViewer& v) {
         test::HeldKeys ctrl(true);
         for (int step = 0; step < 4; ++step) PressKey(v.FMainWnd, VK_SUBTRACT);
       }},
      {"a DPI change",
       [](TXmlViewer& v) { SendMessageW(v.FMainWnd, WM_DPICHANGED, MAKEWPARAM(144, 144), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedFeedback feedback;
    EditingViewer viewer(kItems);
    TXmlViewer& v = *viewer;
    // Refused, so the editor stays open through the change that follows.
    EditCell(v, 1, kNoteCol, u"a]]>b");
    ASSERT_NE(v.FCellEditWnd, nullptr);
    const HFONT oldFont = v.FFont.get();
    const RECT before = EditorRect(v);

    c.change(v);
    ASSERT_NE(v.FCellEditWnd, nullptr) << "the value is still refused";
    ASSERT_NE(v.FFont.get(), oldFont);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(v.FCellEditWnd, WM_GETFONT, 0, 0));
    EXPECT_EQ(font, v.FFont.get());
    // GetObjectType confirms the editor's font handle still names a live font object.
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));

    const RECT after = EditorRect(v);
    const RECT cell = EditedCellRect(v);
    EXPECT_FALSE(EqualRect(&after, &before)) << "the cell moved";
    EXPECT_EQ(after.left, cell.left);
    EXPECT_EQ(after.top, cell.top);
    EXPECT_EQ(after.right, cell.right);
    EXPECT_EQ(after.bottom, cell.bottom);
    EXPECT_EQ(WindowText(v.FCellEditWnd), u"a]]>b");
    // Escape closes the editor so that each case ends with none open.
    PressKey(v.FCellEditWnd, VK_ESCAPE);
  }
}

// Enter on an untouched value closes the editor with no edit; a save then succeeds but reports
// that nothing changed.
TEST(CellEdit, UnchangedValueClosesTheEditorWithoutModifying) {
  RecordedFeedback feedback;
  EditingViewer viewer(kItems);
  TXmlViewer& v = *viewer;
  v.BeginCellEdit(0, kNameCol);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  PressKey(v.FCellEditWnd, VK_RETURN);
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_FALSE(v.FModified);
  EXPECT_EQ(EditStatus(v), u" EDIT MODE");
  EXPECT_TRUE(v.SaveFile());
  EXPECT_EQ(EditStatus(v), u" NO CHANGES");
}

// In the SINGLE view of this file, column 0 holds the keys and column 1 the values; only the
// latter can be edited.
TEST(CellEdit, ReadOnlyCellsAndEditModeOff) {
  RecordedFeedback feedback;
  EditingViewer viewer("<r a='1'><b>x</b></r>");
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FViewMode, u"SINGLE");
  v.BeginCellEdit(0, 0);  // a "Key" cell
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_EQ(EditStatus(v), u" READ ONLY");
  EXPECT_EQ(feedback.beeps, (std::vector<UINT>{MB_ICONWARNING}));

  // Row 7 lies past the last row of this small table.
  v.BeginCellEdit(7, 1);  // no such row: read-only as well
  EXPECT_EQ(v.FCellEditWnd, nullptr);

  // With edit mode off, a request is ignored silently: no editor, no beep, no status change.
  v.FEditMode = false;
  feedback.beeps.clear();
  v.BeginCellEdit(0, 1);
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_TRUE(feedback.beeps.empty());

  // A hidden column (width 0) opens nothing and says nothing.
  v.FEditMode = true;
  v.SetEditStatus(u"");
  // The column is hidden through the list itself, so the viewer is told its column geometry
  // changed before the next request.
  SendMessageW(v.FListWnd, LVM_SETCOLUMNWIDTH, 1, 0);
  v.InvalidateColumnGeometry();
  v.BeginCellEdit(0, 1);
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_TRUE(feedback.beeps.empty());
  EXPECT_EQ(EditStatus(v), u" EDIT MODE");
}

// Moving the focus out of the editor commits like Enter: list, DOM and source all get the new
// value.
TEST(CellEdit, LosingTheFocusCommits) {
  RecordedFeedback feedback;
  EditingViewer viewer(kItems);
  TXmlViewer& v = *viewer;
  v.BeginCellEdit(0, kNameCol);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  SetWindowTextW(v.FCellEditWnd, L"quince");
  SetFocus(v.FTreeWnd);
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_EQ(ItemText(v, 0, kNameCol), u"quince");
  EXPECT_NE(v.FSource.find(u"<name>quince</name>"), std::u16string::npos);

  // A refused value on focus loss keeps the editor, with the focus back in it.
  v.BeginCellEdit(0, kNoteCol);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  SetWindowTextW(v.FCellEditWnd, L"]]>");
  // The refused value keeps the editor alive and the focus is pulled back into it.
  SetFocus(v.FTreeWnd);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  EXPECT_EQ(GetFocus(), v.FCellEditWnd);
  PressKey(v.FCellEditWnd, VK_ESCAPE);
}

// Each case starts a fresh viewer with "quince" typed but not committed; the operation must commit
// it to the source and the DOM and destroy that editor window.
TEST(CellEdit, OperationsThatRebuildMoveOrCloseCommitFirst) {
  struct Case {
    const char* name;
    void (*operation)(TXmlViewer&);
  } cases[] = {
      {"sort", [](TXmlViewer& v) { v.ToggleSortColumn(kNameCol); }},
      {"filter", [](TXmlViewer& v) { v.ApplyFilter(); }},
      {"flat level", [](TXmlViewer& v) { v.SetFlatViewLevel(2); }},
      {"layout", [](TXmlViewer& v) { v.LayoutPanes(); }},
      {"save", [](TXmlViewer& v) { v.SaveFile(); }},
      {"close", [](TXmlViewer& v) { v.CloseQuery(); }},
      {"tree selection", [](TXmlViewer& v) { SelectTreeItem(v, v.FDoc->Root()); }},
      {"tab switch", [](TXmlViewer& v) { SelectTab(v, 1); }},
      {"focus toggle", [](TXmlViewer& v) { v.ToggleFocus(); }},
      {"click in the list", [](TXmlViewer& v) { ClickCell(v, 1, kIdCol, WM_LBUTTONDOWN); }},
      {"another editor", [](TXmlViewer& v) { v.BeginCellEdit(1, kIdCol); }},
      {"edit mode command", [](TXmlViewer& v) { SendCommand(v, cmdEditMode); }},
      {"insert row", [](TXmlViewer& v) {
         // Row 1 becomes the only selection and the current row before the row is inserted.
         SelectRow(v, 1);
         v.InsertRowBelow();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedFeedback feedback;
    EditingViewer viewer(kItems);
    TXmlViewer& v = *viewer;
    v.BeginCellEdit(0, kNameCol);
    const HWND editor = v.FCellEditWnd;
    ASSERT_NE(editor, nullptr);
    SetWindowTextW(editor, L"quince");
    c.operation(v);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_NE(v.FSource.find(u"<name>quince</name>"), std::u16string::npos);
    // list > first item > name > its text
    EXPECT_EQ(v.FDoc->DocumentElement()->FirstChild()->FirstChild()->FirstChild()->Value(), u"quince");
    // Cases such as "another editor" open a new editor after committing; Escape closes it.
    if (v.FCellEditWnd != nullptr) PressKey(v.FCellEditWnd, VK_ESCAPE);
  }
}

// Sorted by name, "fig & co" (id 10) comes before "pear" (id 3); after renaming it "zest" the row
// stays first, and the ids show it is the same row.
TEST(CellEdit, WithoutAFilterTheEditedRowKeepsItsPlaceInASortedTable) {
  RecordedFeedback feedback;
  EditingViewer viewer(kItems);
  TXmlViewer& v = *viewer;
  v.ToggleSortColumn(kNameCol);
  ASSERT_EQ(ColumnTexts(v, kNameCol), (std::vector<std::u16string>{u"fig & co", u"pear"}));
  EditCell(v, 0, kNameCol, u"zest");
  EXPECT_EQ(ColumnTexts(v, kNameCol), (std::vector<std::u16string>{u"zest", u"pear"}));
  EXPECT_EQ(ColumnTexts(v, kIdCol), (std::vector<std::u16string>{u"10", u"3"}));
  EXPECT_EQ(EditStatus(v), u" EDIT MODE *");
}

// DoubleClickCell sends down, up and double click; each pass must follow the same rules as
// BeginCellEdit.
TEST(CellEdit, DoubleClickOpensTheEditorOnlyInEditModeAndOnAValue) {
  RecordedFeedback feedback;
  EditingViewer viewer("<r a='1'><b>x</b></r>", false);
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FViewMode, u"SINGLE");
  DoubleClickCell(v, 0, 1);  // outside edit mode: no editor
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_TRUE(feedback.beeps.empty());

  v.FEditMode = true;
  DoubleClickCell(v, 1, 0);  // a "Key" cell
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_EQ(EditStatus(v), u" READ ONLY");
  EXPECT_EQ(feedback.beeps, (std::vector<UINT>{MB_ICONWARNING}));

  // Row 1 column 1 is the value "x" of <b>; the double click also makes it the current cell.
  DoubleClickCell(v, 1, 1);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  EXPECT_EQ(v.FCurRow, 1);
  EXPECT_EQ(v.FCurCol, 1);
  EXPECT_EQ(WindowText(v.FCellEditWnd), u"x");
  EXPECT_EQ(EditStatus(v), u" EDITING");
  PressKey(v.FCellEditWnd, VK_ESCAPE);
}

TEST(CellEdit, AValueAcceptedWhileTheTextTabShowsRefreshesIt) {
  // A refused value keeps its editor open across a tab switch; once corrected and committed, the
  // Text tab shows the new text at once.
  RecordedFeedback feedback;
  EditingViewer viewer(kItems);
  TXmlViewer& v = *viewer;
  EditCell(v, 0, kNoteCol, u"]]>");
  ASSERT_NE(v.FCellEditWnd, nullptr);
  SelectTab(v, 1);
  ASSERT_TRUE(IsWindowVisible(v.FTextWnd));
  ASSERT_NE(v.FCellEditWnd, nullptr);
  // Before the commit the Text tab does not yet hold the corrected value.
  EXPECT_EQ(WindowText(v.FTextWnd).find(u"fresh"), std::u16string::npos);

  SetWindowTextW(v.FCellEditWnd, L"fresh");
  PressKey(v.FCellEditWnd, VK_RETURN);
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_NE(v.FSource.find(u"<![CDATA[fresh]]>"), std::u16string::npos);
  EXPECT_NE(WindowText(v.FTextWnd).find(u"fresh"), std::u16string::npos);
  // The commit rewrote the Text tab at once, so nothing is left marked stale for a later refresh.
  EXPECT_FALSE(v.FTextStale);
}

// The filter "pear" on the name column leaves one row; renaming it "apple" makes it fail the
// filter, so the list empties while the edit still counts as a change.
TEST(CellEdit, WithAFilterAnEditedRowThatNoLongerMatchesLeavesTheView) {
  RecordedFeedback feedback;
  EditingViewer viewer(kItems);
  TXmlViewer& v = *viewer;
  ASSERT_GT(v.FFilterEdits.size(), static_cast<std::size_t>(kNameCol));
  SetWindowTextW(v.FFilterEdits[kNameCol], L"pear");
  v.ApplyFilter();
  ASSERT_EQ(ColumnTexts(v, kNameCol), (std::vector<std::u16string>{u"pear"}));
  EditCell(v, 0, kNameCol, u"apple");
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_TRUE(ColumnTexts(v, kNameCol).empty());
  EXPECT_EQ(EditStatus(v), u" EDIT MODE *");
}

TEST(CellEdit, LongValuesAreTakenWhole) {
  RecordedFeedback feedback;
  // 5000 characters, longer than the 512-character buffer ItemText reads with.
  const std::string value(5000, 'v');
  EditingViewer viewer("<r><i a='" + value + "'/><i a='2'/></r>");
  TXmlViewer& v = *viewer;
  v.BeginCellEdit(0, 0);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  // The caret goes to the end of the 5000 characters and "w" is added there, so the commit must
  // carry all 5001 characters.
  SendMessageW(v.FCellEditWnd, EM_SETSEL, 5000, 5000);
  SendMessageW(v.FCellEditWnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"w"));
  PressKey(v.FCellEditWnd, VK_RETURN);
  EXPECT_EQ(v.FSource, u"<r><i a='" + std::u16string(5000, u'v') + u"w'/><i a='2'/></r>");
}

TEST(CellEdit, AValueTheEditorCannotShowIsNeverShortened) {
  // A value with line breaks: however the single-line editor treats it, committing without
  // typing leaves the value and the file as they were.
  RecordedFeedback feedback;
  // The cell at row 0, column 0 holds a value with a line feed.
  EditingViewer viewer("<r><i><t>one\ntwo</t></i><i><t>x</t></i></r>");
  TXmlViewer& v = *viewer;
  const std::u16string before = v.FSource;
  v.BeginCellEdit(0, 0);
  // The editor may not open at all; either way the source and FModified must stay as they were.
  if (v.FCellEditWnd != nullptr) PressKey(v.FCellEditWnd, VK_RETURN);
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_EQ(v.FSource, before);
  EXPECT_FALSE(v.FModified);
}

// The editor is opened on <a>'s table and committed only after <b>'s table replaced it; the value
// must go to <n> under <a>, not to the cell now at that place.
TEST(CellEdit, ACommitAfterTheTableChangedGoesToTheCellItWasOpenedOn) {
  RecordedFeedback feedback;
  EditingViewer viewer("<r><a><n><![CDATA[one]]></n></a><b><m>two</m></b></r>");
  TXmlViewer& v = *viewer;
  xml::Node* a = v.FDoc->DocumentElement()->FirstChild();
  xml::Node* b = a->NextSibling();
  // The SINGLE table of <a> has <n>'s CDATA value at row 0, column 1.
  ShowNode(v, a);
  ASSERT_EQ(v.FViewMode, u"SINGLE");
  EditCell(v, 0, 1, u"]]>");
  ASSERT_NE(v.FCellEditWnd, nullptr);  // refused, still open

  // Another table is built under the open editor; then the value is corrected and committed.
  ShowNode(v, b);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  SetWindowTextW(v.FCellEditWnd, L"uno");
  PressKey(v.FCellEditWnd, VK_RETURN);
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_EQ(v.FSource, u"<r><a><n><![CDATA[uno]]></n></a><b><m>two</m></b></r>");
  // The rebuilt list still shows <b>'s value at that cell; only the source changed.
  EXPECT_EQ(ItemText(v, 0, 1), u"two");
}

}  // namespace
}  // namespace quorin
