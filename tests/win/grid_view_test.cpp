// The grid on real windows: the table shown for the selected node, the virtual list's texts, the
// filter band and the filter pass, sorting, the host's find command, the flat level, column
// geometry, hit tests and the custom draw of cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/EntryRoutines.h"
#include "tests/win/support/viewer_TestViewer.h"
#include "viewer/win/UserFeedback.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {
namespace {

using test::ProgramIni;
using test::TestViewer;

// Four items; column @id holds numbers, name texts, price decimals.
const char kItems[] =
    "<list>"
    "<item id='3'><name>pear</name><price>1.5</price></item>"
    "<item id='10'><name>Apple</name><price>22</price></item>"
    "<item id='2'><name>fig</name><price>333,25</price></item>"
    "<item id='10'><name>apple pie</name><price>4</price></item>"
    "</list>";

HWND Header(const TXmlViewer& v) {
  return reinterpret_cast<HWND>(SendMessageW(v.FListWnd, LVM_GETHEADER, 0, 0));
}

int ColumnCount(const TXmlViewer& v) {
  return static_cast<int>(SendMessageW(Header(v), HDM_GETITEMCOUNT, 0, 0));
}

int ItemCount(const TXmlViewer& v) {
  return static_cast<int>(SendMessageW(v.FListWnd, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring HeaderCaption(const TXmlViewer& v, int col) {
  wchar_t text[256] = {};
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(Header(v), HDM_GETITEMW, col, reinterpret_cast<LPARAM>(&item));
  return text;
}

// The list's text of an item, asked the way the list view asks (LVN_GETDISPINFOW).
std::wstring ItemText(const TXmlViewer& v, int item, int col) {
  wchar_t text[256] = {};
  LVITEMW request{};
  request.iSubItem = col;
  request.pszText = text;
  request.cchTextMax = 256;
  SendMessageW(v.FListWnd, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&request));
  return text;
}

std::vector<std::wstring> ColumnTexts(const TXmlViewer& v, int col) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < ItemCount(v); ++i) texts.push_back(ItemText(v, i, col));
  return texts;
}

bool IsSelected(const TXmlViewer& v, int item) {
  return (SendMessageW(v.FListWnd, LVM_GETITEMSTATE, item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

TEST(GridTable, ShowsTheSelectedNodeAsATable) {
  ProgramIni ini;
  TestViewer viewer(kItems);
  ASSERT_NE(viewer.get(), nullptr);
  TXmlViewer& v = *viewer.get();
  EXPECT_EQ(v.FViewMode, u"TABLE");
  ASSERT_EQ(ColumnCount(v), 3);
  EXPECT_EQ(HeaderCaption(v, 0), L"@id");
  EXPECT_EQ(HeaderCaption(v, 1), L"name");
  EXPECT_EQ(HeaderCaption(v, 2), L"price");
  EXPECT_EQ(ItemCount(v), 4);
  EXPECT_EQ(ColumnTexts(v, 1), (std::vector<std::wstring>{L"pear", L"Apple", L"fig", L"apple pie"}));
  EXPECT_EQ(ItemText(v, 9, 0), L"");  // outside the model: left untouched
  EXPECT_EQ(v.FSortColumn, -1);
  // Fitted from the header and the cells: no column stays at the starting 100 pixels.
  const int nameWidth = static_cast<int>(SendMessageW(v.FListWnd, LVM_GETCOLUMNWIDTH, 1, 0));
  EXPECT_GT(nameWidth, 0);
  EXPECT_NE(nameWidth, v.ScaleByDpi(100));
  // Numbers line up: @id and price are aligned, price has fractions, name is text.
  EXPECT_EQ(v.FColDecimalAligned, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(v.FColHasFraction, (std::vector<bool>{false, false, true}));
}

TEST(GridTable, FlatLevelRebuildsAndClamps) {
  ProgramIni ini;
  TestViewer viewer("<r><x><s w='1' h='2'/></x><x><s w='3' h='4'/></x></r>");
  TXmlViewer& v = *viewer.get();
  EXPECT_EQ(v.FViewMode, u"TABLE");
  EXPECT_EQ(HeaderCaption(v, 0), L"s.@h");
  v.SetFlatViewLevel(5);
  EXPECT_EQ(v.FFlatViewLevel, 2);
  EXPECT_EQ(v.FViewMode, u"FLAT");
  EXPECT_TRUE(v.FFlatActive);
  EXPECT_EQ(ColumnCount(v), 2);
  EXPECT_EQ(HeaderCaption(v, 1), L"s.@w");
  v.SetFlatViewLevel(-1);
  EXPECT_EQ(v.FFlatViewLevel, 0);
  EXPECT_FALSE(v.FFlatActive);
  EXPECT_EQ(v.FViewMode, u"TABLE");
}

TEST(GridFilters, EditsOverTheColumnsAndTheFilterPass) {
  ProgramIni ini;
  TestViewer viewer(kItems);
  TXmlViewer& v = *viewer.get();
  ASSERT_EQ(v.FFilterEdits.size(), 3u);
  // The band is on by default: the edits of visible columns exist, over their columns.
  const HWND edit = v.FFilterEdits[1];
  ASSERT_TRUE(IsWindow(edit));
  EXPECT_EQ(GetDlgCtrlID(edit), kFilterEditIdBase + 1);
  EXPECT_EQ(GetParent(edit), v.FTabWnd);
  EXPECT_TRUE(IsWindowVisible(edit));
  RECT column{};
  ASSERT_TRUE(v.GetColumnRectInTab(1, RECT{-100000, 0, 100000, 0}, column));
  RECT placed{};
  GetWindowRect(edit, &placed);
  MapWindowPoints(nullptr, v.FTabWnd, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, column.left);

  SetWindowTextW(edit, L"APPLE");
  v.FilterEditChanged(1);
  EXPECT_EQ(v.FFilterTexts[1], u"APPLE");
  EXPECT_EQ(ItemCount(v), 4);  // typing only restarts the timer
  v.ApplyFilter();
  EXPECT_EQ(ColumnTexts(v, 1), (std::vector<std::wstring>{L"Apple", L"apple pie"}));

  SetWindowTextW(v.FFilterEdits[0], L">2");
  v.FilterEditChanged(0);
  v.ApplyFilter();
  EXPECT_EQ(ColumnTexts(v, 1), (std::vector<std::wstring>{L"Apple", L"apple pie"}));
  SetWindowTextW(v.FFilterEdits[0], L"<10");
  v.FilterEditChanged(0);
  v.ApplyFilter();
  EXPECT_EQ(ItemCount(v), 0);

  // Hiding the band keeps the filters; a new table clears them.
  v.FFilterRowVisible = false;
  v.LayoutFilterEdits();
  EXPECT_FALSE(IsWindowVisible(v.FFilterEdits[1]));
  v.ApplyFilter();
  EXPECT_EQ(ItemCount(v), 0);
  v.RebuildTableForSelection();
  EXPECT_EQ(ItemCount(v), 4);
  EXPECT_EQ(v.FFilterTexts, (std::vector<std::u16string>{u"", u"", u""}));
}

TEST(GridFilters, AnEditIsCreatedOnlyWhenItsColumnComesIntoView) {
  ProgramIni ini("filter-row=0\r\n");
  TestViewer viewer(kItems);
  TXmlViewer& v = *viewer.get();
  EXPECT_EQ(v.FFilterEdits, (std::vector<HWND>{nullptr, nullptr, nullptr}));
  v.FFilterRowVisible = true;
  v.LayoutFilterEdits();
  EXPECT_TRUE(IsWindow(v.FFilterEdits[0]));
  EXPECT_EQ(v.FFirstFilterCol, 0);
  EXPECT_EQ(v.FLastFilterCol, 2);
}

TEST(GridSort, ToggleStepsAscendingDescendingOff) {
  ProgramIni ini;
  TestViewer viewer(kItems);
  TXmlViewer& v = *viewer.get();
  v.ToggleSortColumn(0);
  EXPECT_EQ(v.FSortColumn, 0);
  EXPECT_EQ(ColumnTexts(v, 1), (std::vector<std::wstring>{L"fig", L"pear", L"Apple", L"apple pie"}));
  v.ToggleSortColumn(0);
  EXPECT_TRUE(v.FSortDescending);
  // 10 and 10 tie and keep their order in both directions.
  EXPECT_EQ(ColumnTexts(v, 1), (std::vector<std::wstring>{L"Apple", L"apple pie", L"pear", L"fig"}));
  v.ToggleSortColumn(0);
  EXPECT_EQ(v.FSortColumn, -1);
  EXPECT_EQ(ColumnTexts(v, 1), (std::vector<std::wstring>{L"pear", L"Apple", L"fig", L"apple pie"}));

  v.ToggleSortColumn(1);  // the locale order, case ignored
  EXPECT_EQ(ColumnTexts(v, 1), (std::vector<std::wstring>{L"Apple", L"apple pie", L"fig", L"pear"}));
  // A filter application keeps the sort.
  v.ApplyFilter();
  EXPECT_EQ(ColumnTexts(v, 1), (std::vector<std::wstring>{L"Apple", L"apple pie", L"fig", L"pear"}));
  v.ToggleSortColumn(7);  // no such column
  EXPECT_EQ(v.FSortColumn, 1);
  // A new table starts in document order.
  v.RebuildTableForSelection();
  EXPECT_EQ(v.FSortColumn, -1);
  EXPECT_FALSE(v.FSortDescending);
  EXPECT_EQ(ColumnTexts(v, 1), (std::vector<std::wstring>{L"pear", L"Apple", L"fig", L"apple pie"}));
}

TEST(GridSearch, FindsSelectsAndBeepsWhenNothingIsLeft) {
  ProgramIni ini;
  TestViewer viewer(kItems);
  TXmlViewer& v = *viewer.get();
  int beeps = 0;
  CurrentUserFeedback().beep = [&beeps](UINT) { ++beeps; };

  EXPECT_EQ(SearchViewerText(viewer.Window(), u"APPLE", 0), 0);
  EXPECT_EQ(v.FCurRow, 1);
  EXPECT_EQ(v.FCurCol, 1);
  EXPECT_TRUE(IsSelected(v, 1));
  EXPECT_EQ(SearchViewerText(viewer.Window(), u"APPLE", 0), 0);
  EXPECT_EQ(v.FCurRow, 3);
  EXPECT_FALSE(IsSelected(v, 1));
  EXPECT_TRUE(IsSelected(v, 3));
  EXPECT_EQ(GetFocus(), v.FListWnd);
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(SearchViewerText(viewer.Window(), u"APPLE", 0), 1);
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(IsSelected(v, 3));
  EXPECT_EQ(SearchViewerText(viewer.Window(), u"", 0), 1);
  EXPECT_EQ(beeps, 1);
  // Backwards with find first from the last cell; whole words skip "apple pie"? No: it is a word.
  EXPECT_EQ(SearchViewerText(viewer.Window(), u"apple", 1 | 2 | 8), 0);
  EXPECT_EQ(v.FCurRow, 3);
  EXPECT_EQ(SearchViewerText(viewer.Window(), u"ppl", 1 | 4), 1);
  ResetUserFeedback();
}

TEST(GridGeometry, HitTestsAndScrollingIntoView) {
  ProgramIni ini;
  TestViewer viewer(kItems);
  TXmlViewer& v = *viewer.get();
  // Make the columns wider than the list, so that the last one lies beyond its right edge.
  for (int c = 0; c < 3; ++c) SendMessageW(v.FListWnd, LVM_SETCOLUMNWIDTH, c, 250);
  v.InvalidateColumnGeometry();
  RECT r1{};
  ASSERT_TRUE(v.GetColumnRect(1, r1));
  EXPECT_EQ(r1.left, 250);
  EXPECT_EQ(r1.right, 500);

  RECT item{};
  item.left = LVIR_BOUNDS;
  SendMessageW(v.FListWnd, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  POINT point{260, (item.top + item.bottom) / 2};
  ClientToScreen(v.FListWnd, &point);
  v.HitTestCell(point);
  EXPECT_EQ(v.FCurRow, 2);
  EXPECT_EQ(v.FCurCol, 1);

  // A hidden column is never hit; the column stays as it was.
  SendMessageW(v.FListWnd, LVM_SETCOLUMNWIDTH, 0, 0);
  v.InvalidateColumnGeometry();
  RECT hidden{};
  EXPECT_FALSE(v.GetColumnRect(0, hidden));
  point = POINT{5, (item.top + item.bottom) / 2};
  ClientToScreen(v.FListWnd, &point);
  v.HitTestCell(point);
  EXPECT_EQ(v.FCurCol, 1);
  SendMessageW(v.FListWnd, LVM_SETCOLUMNWIDTH, 0, 250);
  SendMessageW(v.FListWnd, LVM_SETCOLUMNWIDTH, 1, 20);
  SendMessageW(v.FListWnd, LVM_SETCOLUMNWIDTH, 2, 20);
  v.InvalidateColumnGeometry();
  // Right of the last column no column holds the point: the current column stays.
  point = POINT{400, (item.top + item.bottom) / 2};
  ClientToScreen(v.FListWnd, &point);
  v.HitTestCell(point);
  EXPECT_EQ(v.FCurCol, 1);

  // Wider than the list, so that the list can scroll it to its left edge.
  SendMessageW(v.FListWnd, LVM_SETCOLUMNWIDTH, 2, 1000);
  v.InvalidateColumnGeometry();
  v.FCurRow = 0;
  v.FCurCol = 2;
  v.EnsureCellVisible();
  RECT r2{};
  ASSERT_TRUE(v.GetColumnRect(2, r2));
  EXPECT_EQ(r2.left, 0);  // the column's left edge at the list's left edge
}

TEST(GridPresentation, CustomDrawColoursZebraSelectionAndCurrentCell) {
  ProgramIni ini;
  TestViewer viewer(kItems);
  TXmlViewer& v = *viewer.get();
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdr.hwndFrom = v.FListWnd;
  draw.nmcd.hdr.code = NM_CUSTOMDRAW;
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  EXPECT_EQ(v.DrawGridCell(&draw), CDRF_NOTIFYITEMDRAW);
  EXPECT_EQ(v.DrawGridCell(nullptr), CDRF_DODEFAULT);

  LVITEMW state{};
  state.stateMask = LVIS_SELECTED;
  state.state = 0;
  SendMessageW(v.FListWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
  draw.iSubItem = 1;  // text: the list view draws it
  draw.nmcd.dwItemSpec = 1;
  EXPECT_EQ(v.DrawGridCell(&draw), CDRF_DODEFAULT);
  EXPECT_EQ(draw.clrTextBk, v.FBackColor2);
  EXPECT_EQ(draw.clrText, v.FTextColor);
  draw.nmcd.dwItemSpec = 2;
  v.DrawGridCell(&draw);
  EXPECT_EQ(draw.clrTextBk, v.FBackColor);

  state.state = LVIS_SELECTED;
  SendMessageW(v.FListWnd, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
  v.FCurRow = 2;
  v.FCurCol = 0;
  v.DrawGridCell(&draw);
  EXPECT_EQ(draw.clrTextBk, v.FSelectionBackColor);
  EXPECT_EQ(draw.clrText, v.FSelectionTextColor);

  // The current cell of an aligned column is drawn by hand on the list's own DC.
  const HDC dc = GetDC(v.FListWnd);
  draw.nmcd.hdc = dc;
  draw.iSubItem = 0;
  SendMessageW(v.FListWnd, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&draw.nmcd.rc));
  EXPECT_EQ(v.DrawGridCell(&draw), CDRF_SKIPDEFAULT);
  EXPECT_EQ(draw.clrTextBk, v.FCurrentCellBackColor);
  ReleaseDC(v.FListWnd, dc);

  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  draw.nmcd.uItemState = CDIS_SELECTED;
  EXPECT_EQ(v.DrawGridCell(&draw), CDRF_NOTIFYSUBITEMDRAW);
  EXPECT_EQ(draw.nmcd.uItemState & CDIS_SELECTED, 0u);
}

TEST(GridTable, TheLevelInForceRebuildsNothingAndKeepsAnOpenEditor) {
  ProgramIni ini;
  TestViewer viewer(kItems);
  TXmlViewer& v = *viewer.get();
  v.FEditMode = true;
  v.BeginCellEdit(0, 1);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  v.SetFlatViewLevel(v.FFlatViewLevel);
  EXPECT_NE(v.FCellEditWnd, nullptr);
  // Another level commits the editor before the table is built again.
  v.SetFlatViewLevel(v.FFlatViewLevel == 0 ? 1 : 0);
  EXPECT_EQ(v.FCellEditWnd, nullptr);
}

TEST(GridTable, AnItemOutsideTheModelShowsAnEmptyText) {
  ProgramIni ini;
  TestViewer viewer(kItems);
  TXmlViewer& v = *viewer.get();
  // Asked directly as the list view asks, with a buffer that still holds an older text.
  auto ask = [&v](int item, int col) {
    wchar_t text[16] = L"stale";
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = v.FListWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(v.FListWnd));
    info.hdr.code = LVN_GETDISPINFOW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = item;
    info.item.iSubItem = col;
    info.item.pszText = text;
    info.item.cchTextMax = 16;
    SendMessageW(v.FMainWnd, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    return std::wstring(text);
  };
  EXPECT_EQ(ask(1, 1), L"Apple");
  EXPECT_EQ(ask(9, 0), L"");
  EXPECT_EQ(ask(0, 7), L"");
  EXPECT_EQ(ask(-1, 0), L"");
}

TEST(GridFilters, TheTimerAppliesTheFiltersOnce) {
  ProgramIni ini;
  TestViewer viewer(kItems);
  TXmlViewer& v = *viewer.get();
  SetWindowTextW(v.FFilterEdits[1], L"fig");
  v.FilterEditChanged(1);
  EXPECT_EQ(ItemCount(v), 4);
  SendMessageW(v.FMainWnd, WM_TIMER, kFilterTimerId, 0);
  EXPECT_EQ(ColumnTexts(v, 1), (std::vector<std::wstring>{L"fig"}));
  // The timer was one-shot: nothing is left to kill.
  EXPECT_FALSE(KillTimer(v.FMainWnd, kFilterTimerId));
  // Applying the filters for another reason drops a pending pass.
  SetWindowTextW(v.FFilterEdits[1], L"");
  v.FilterEditChanged(1);
  v.ApplyFilter();
  EXPECT_EQ(ItemCount(v), 4);
  EXPECT_FALSE(KillTimer(v.FMainWnd, kFilterTimerId));
}

TEST(GridFilters, AColumnScrolledOutOfViewKeepsFiltering) {
  ProgramIni ini;
  TestViewer viewer(kItems);
  TXmlViewer& v = *viewer.get();
  SetWindowTextW(v.FFilterEdits[0], L"10");
  v.FilterEditChanged(0);
  v.ApplyFilter();
  ASSERT_EQ(ItemCount(v), 2);
  for (int c = 0; c < 3; ++c) SendMessageW(v.FListWnd, LVM_SETCOLUMNWIDTH, c, 3000);
  v.InvalidateColumnGeometry();
  v.FCurRow = 0;
  v.FCurCol = 2;
  v.EnsureCellVisible();  // scrolls column 2 to the left edge and lays the edits out again
  EXPECT_FALSE(v.FFilterShown[0]);
  EXPECT_FALSE(IsWindowVisible(v.FFilterEdits[0]));
  EXPECT_TRUE(IsWindowVisible(v.GetFilterEdit(2)));
  EXPECT_EQ(v.FFirstFilterCol, 2);
  // Scrolled back, the edit shows its text again.
  v.FCurCol = 0;
  v.EnsureCellVisible();
  EXPECT_TRUE(IsWindowVisible(v.FFilterEdits[0]));
  wchar_t text[16] = {};
  GetWindowTextW(v.FFilterEdits[0], text, 16);
  EXPECT_STREQ(text, L"10");
  // A pass while its edit is hidden still applies the column's filter.
  v.FCurCol = 2;
  v.EnsureCellVisible();
  ASSERT_FALSE(IsWindowVisible(v.FFilterEdits[0]));
  v.ApplyFilter();
  EXPECT_EQ(ColumnTexts(v, 1), (std::vector<std::wstring>{L"Apple", L"apple pie"}));
}

TEST(GridSearch, AFilterPassStartsTheNextSearchAfresh) {
  ProgramIni ini;
  TestViewer viewer(kItems);
  TXmlViewer& v = *viewer.get();
  CurrentUserFeedback().beep = [](UINT) {};
  EXPECT_EQ(SearchViewerText(viewer.Window(), u"apple", 0), 0);
  EXPECT_EQ(SearchViewerText(viewer.Window(), u"apple", 0), 0);
  EXPECT_EQ(v.FCurRow, 3);
  v.ApplyFilter();
  EXPECT_TRUE(v.FLastSearchText.empty());
  EXPECT_EQ(SearchViewerText(viewer.Window(), u"apple", 0), 0);
  EXPECT_EQ(v.FCurRow, 1);
  // So does a header click.
  v.ToggleSortColumn(1);
  EXPECT_TRUE(v.FLastSearchText.empty());
  ResetUserFeedback();
}

TEST(GridPresentation, AlignmentFollowsTheVisibleRows) {
  ProgramIni ini;
  TestViewer viewer("<r><x v='1'/><x v='abc'/><x v='22.5'/><x v='333'/></r>");
  TXmlViewer& v = *viewer.get();
  EXPECT_EQ(v.FColDecimalAligned, (std::vector<bool>{false}));
  EXPECT_EQ(v.FIntPartWidths, (std::vector<int>{0}));
  // Hiding the only text makes the column aligned; the anchor follows the widest integer part.
  SetWindowTextW(v.FFilterEdits[0], L"!abc");
  v.FilterEditChanged(0);
  v.ApplyFilter();
  EXPECT_EQ(v.FColDecimalAligned, (std::vector<bool>{true}));
  EXPECT_EQ(v.FColHasFraction, (std::vector<bool>{true}));
  const HDC dc = GetDC(v.FListWnd);
  const HGDIOBJ old = SelectObject(dc, v.FFont);
  SIZE widest{};
  GetTextExtentPoint32W(dc, L"333", 3, &widest);
  SelectObject(dc, old);
  ReleaseDC(v.FListWnd, dc);
  EXPECT_EQ(v.FIntPartWidths, (std::vector<int>{static_cast<int>(widest.cx)}));
  // Removing the filter ends it.
  SetWindowTextW(v.FFilterEdits[0], L"");
  v.FilterEditChanged(0);
  v.ApplyFilter();
  EXPECT_EQ(v.FColDecimalAligned, (std::vector<bool>{false}));
}

TEST(GridTable, TheKeyValueLayoutAndNoSelection) {
  ProgramIni ini;
  TestViewer viewer("<r a='1'><only>x</only></r>");
  TXmlViewer& v = *viewer.get();
  EXPECT_EQ(v.FViewMode, u"SINGLE");
  EXPECT_EQ(HeaderCaption(v, 0), L"Key");
  EXPECT_EQ(HeaderCaption(v, 1), L"Value");
  EXPECT_EQ(ColumnTexts(v, 0), (std::vector<std::wstring>{L"@a", L"only"}));
  v.BuildTable(nullptr);
  EXPECT_EQ(ColumnCount(v), 0);
  EXPECT_EQ(ItemCount(v), 0);
  EXPECT_EQ(v.FViewMode, u"SINGLE");  // kept from the last build
  EXPECT_FALSE(v.FUpdating);
}

}  // namespace
}  // namespace quorin
