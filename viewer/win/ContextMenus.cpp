/*
 * Builds and shows the tree, text and grid context menus. ShowContextMenu finds the window under
 * the menu point and moves the focus and selection there first (a tree item, a grid row and
 * column, or a header column). It then builds the matching menu, so its check marks read the state
 * after that choice, and tracks it with the main window as owner. The builders only append items,
 * and AppendCommonTail gives every menu the same save and theme ending.
 */
#include "viewer/win/ContextMenus.h"

#include <windowsx.h>

#include "viewer/win/ListItems.h"
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

// Every item is appended with an explicit check state, MF_UNCHECKED by default, so the only check
// marks are those the builders ask for.
void AppendItem(HMENU menu, int id, const wchar_t* text, bool checked = false) {
  AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), id, text);
}

void AppendSeparator(HMENU menu) { AppendMenuW(menu, MF_SEPARATOR, 0, nullptr); }

HWND ListHeader(const TXmlViewer& viewer) {
  if (viewer.FListWnd == nullptr) return nullptr;
  return reinterpret_cast<HWND>(SendMessageW(viewer.FListWnd, LVM_GETHEADER, 0, 0));
}

int HeaderItemCount(HWND header) {
  return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// From the keyboard both coordinates are -1, whether the sender widened them to the LPARAM with
// their sign or without it (a 64-bit LPARAM of 0xFFFFFFFF).
bool AskedFromKeyboard(LPARAM lParam) { return GET_X_LPARAM(lParam) == -1 && GET_Y_LPARAM(lParam) == -1; }

// The point is in screen coordinates in both cases, which is what WindowFromPoint and
// TrackPopupMenu take.
POINT MenuPoint(LPARAM lParam) {
  POINT point{};
  if (AskedFromKeyboard(lParam)) {
    GetCursorPos(&point);  // open at the mouse pointer
  } else {
    point.x = GET_X_LPARAM(lParam);
    point.y = GET_Y_LPARAM(lParam);
  }
  return point;
}

// The focus moves to the tree even when the point hits no item; the selection then stays as it
// was.
void SelectTreeItemAt(TXmlViewer& viewer, POINT screen) {
  SetFocus(viewer.FTreeWnd);
  TVHITTESTINFO hit{};
  hit.pt = screen;
  ScreenToClient(viewer.FTreeWnd, &hit.pt);
  const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(viewer.FTreeWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // Selecting rebuilds the table for that node through the selection-changed notification.
  if (item != nullptr) SendMessageW(viewer.FTreeWnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

void SetCurrentColumnFromHeader(TXmlViewer& viewer, HWND header, POINT screen) {
  POINT point = screen;
  ScreenToClient(header, &point);
  const int count = HeaderItemCount(header);
  // The point is compared in the header's client coordinates; a point between or past all items
  // leaves FCurCol unchanged, but the cell status is still refreshed.
  for (int i = 0; i < count; ++i) {
    RECT rect{};
    if (SendMessageW(header, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect)) && rect.left <= point.x &&
        point.x < rect.right) {
      viewer.FCurCol = i;
      break;
    }
  }
  viewer.UpdateCellStatus();
}

// The column of list item `item` at client x, found from each subitem's bounds; a column of width
// 0 never contains x, and an x in no column gives 0.
int ColumnAt(HWND list, int item, int x) {
  const int count = HeaderItemCount(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)));
  for (int col = 0; col < count; ++col) {
    RECT rect{};
    // LVM_GETSUBITEMRECT reads the subitem index from top and the rectangle kind from left.
    rect.top = col;
    rect.left = LVIR_BOUNDS;
    if (!SendMessageW(list, LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(&rect))) continue;
    // Column 0's bounds cover the whole row: its own width ends it.
    if (col == 0) rect.right = rect.left + static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    if (rect.left <= x && x < rect.right) return col;
  }
  return 0;
}

void SelectGridCellAt(TXmlViewer& viewer, POINT screen) {
  LVHITTESTINFO hit{};
  hit.pt = screen;
  ScreenToClient(viewer.FListWnd, &hit.pt);
  const int item = static_cast<int>(SendMessageW(viewer.FListWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (item < 0 || (hit.flags & LVHT_ONITEM) == 0) return;  // off every row: nothing changes
  // Every row is deselected first (item -1 with state 0 under the selected mask), so the menu then
  // acts on the clicked row alone, which also becomes the focused one.
  SetListItemState(viewer.FListWnd, -1, 0, LVIS_SELECTED);
  SetListItemState(viewer.FListWnd, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // FCurRow is a list item index, not a model row.
  viewer.FCurRow = item;
  viewer.FCurCol = ColumnAt(viewer.FListWnd, item, hit.pt.x);
  viewer.UpdateCellStatus();
}

}  // namespace

HMENU BuildTreeMenu(const TXmlViewer& viewer) {
  const HMENU menu = CreatePopupMenu();
  AppendItem(menu, cmdCopyXPath, L"Copy XPath");
  AppendItem(menu, cmdShowSameSiblings, L"Show same siblings");
  AppendCommonTail(menu, viewer);
  return menu;
}

HMENU BuildTextMenu(const TXmlViewer& viewer) {
  const HMENU menu = CreatePopupMenu();
  AppendItem(menu, cmdCopyCell, L"Copy");
  AppendItem(menu, cmdSelectAll, L"Select all");
  AppendSeparator(menu);
  AppendItem(menu, cmdFormat, L"Format", viewer.FFormatText);
  AppendItem(menu, cmdLocate, L"Locate");
  AppendCommonTail(menu, viewer);
  return menu;
}

HMENU BuildGridMenu(const TXmlViewer& viewer) {
  const HMENU menu = CreatePopupMenu();
  AppendItem(menu, cmdCopyCell, L"Copy cell");
  AppendItem(menu, cmdCopyRows, L"Copy row(s)");
  AppendItem(menu, cmdCopyColumn, L"Copy column");
  AppendItem(menu, cmdCopyXPath, L"Copy XPath");
  AppendItem(menu, cmdSelectCorrespondingItem, L"Select corresponding item");
  // The insert and delete items appear only in edit mode, between the copy group and the column
  // group.
  if (viewer.FEditMode) {
    AppendSeparator(menu);
    AppendItem(menu, cmdInsertRowBelow, L"Insert row below");
    AppendItem(menu, cmdDeleteRow, L"Delete row");
    AppendItem(menu, cmdDeleteColumn, L"Delete column");
  }
  AppendSeparator(menu);
  AppendItem(menu, cmdHideColumn, L"Hide column");
  AppendItem(menu, cmdShowAllColumns, L"Show all columns");
  AppendSeparator(menu);
  AppendItem(menu, cmdFilters, L"Filters", viewer.FFilterRowVisible);
  AppendItem(menu, cmdEditMode, L"Edit mode (Ctrl+E)", viewer.FEditMode);
  AppendCommonTail(menu, viewer);
  return menu;
}

void AppendCommonTail(HMENU menu, const TXmlViewer& viewer) {
  AppendSeparator(menu);
  AppendItem(menu, cmdSave, L"Save (Ctrl+S)");
  AppendSeparator(menu);
  // The submenu belongs to `menu` once it is appended with MF_POPUP.
  const HMENU theme = CreatePopupMenu();
  AppendItem(theme, cmdThemeFollowHost, L"Follow Total Commander", viewer.FThemeMode == 2);
  AppendItem(theme, cmdThemeLight, L"Light", viewer.FThemeMode == 0);
  AppendItem(theme, cmdThemeDark, L"Dark", viewer.FThemeMode == 1);
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(theme), L"Theme");
}

void ShowContextMenu(TXmlViewer& viewer, LPARAM lParam) {
  const POINT point = MenuPoint(lParam);
  // WindowFromPoint gives the deepest child under the point, so the list's header is told apart
  // from the list itself below.
  const HWND target = WindowFromPoint(point);

  OwnedMenu menu;
  if (target != nullptr && target == viewer.FTreeWnd) {
    SelectTreeItemAt(viewer, point);
    menu.reset(BuildTreeMenu(viewer));
  } else if (target != nullptr && target == viewer.FTextWnd) {
    SetFocus(viewer.FTextWnd);
    menu.reset(BuildTextMenu(viewer));
  } else {
    // Anything that is neither the tree nor the text pane, the header and the filter edits
    // included, gets the grid menu, and the list takes the focus first.
    SetFocus(viewer.FListWnd);
    const HWND header = ListHeader(viewer);
    if (target != nullptr && target == header) {
      SetCurrentColumnFromHeader(viewer, header, point);
    } else if (viewer.FListWnd != nullptr) {
      SelectGridCellAt(viewer, point);
    }
    // Built after the selection so that the check marks show the state the menu opens in.
    menu.reset(BuildGridMenu(viewer));
  }
  // A chosen item comes back later as WM_COMMAND to the main window.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, point.x, point.y, 0, viewer.FMainWnd, nullptr);
}

}  // namespace quorin
