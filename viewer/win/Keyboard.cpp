// The viewer's key table: its own key commands, cell navigation with the arrow keys, and the keys
// handed back to the host's viewer window.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "plugin/Settings.h"
#include "viewer/win/ListItems.h"
#include "viewer/win/Viewer.h"

namespace quorin {
namespace {

// GetKeyState's high bit is set while the key is down.
bool IsHeld(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

bool SettingOn(const IntSetting& setting) { return ReadSetting(setting) != 0; }

int ColumnCount(HWND list) {
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void SetRowState(HWND list, int row, UINT state) {
  SetListItemState(list, row, state, LVIS_SELECTED | LVIS_FOCUSED);
}

}  // namespace

// Tries the viewer's own commands in order and forwards any other key to the host; true means the
// key was used. The order settles overlaps: Ctrl+9 with five columns names no column, so it falls
// through to ForwardKeyToHost. That function refuses digits while Ctrl is held, so false is
// returned.
bool TXmlViewer::HandleKeyDown(UINT key) {
  const bool ctrl = IsHeld(VK_CONTROL);
  const HWND focus = GetFocus();
  const bool listFocus = focus == FListWnd;

  if (key == VK_TAB && ctrl) {
    ToggleFocus();
  } else if (key == 'S' && ctrl) {
    SaveFile();
  } else if ((key == 'E' || key == 'R') && ctrl) {
    ToggleEditMode();
  } else if ((key == VK_F2 || key == VK_RETURN) && listFocus) {
    BeginCellEdit(FCurRow, FCurCol);
  } else if (key == 'C' && ctrl) {
    // In the tree, Ctrl+C copies the XPath. In the grid, Shift copies whole rows, and the
    // kCopyColumn setting picks the selected column's cells over the current cell.
    if (focus == FTreeWnd) {
      CopyXPath();
    } else if (IsHeld(VK_SHIFT)) {
      CopyRows();
    } else if (SettingOn(settings::kCopyColumn)) {
      CopySelectedColumnCells();
    } else {
      CopyCell();
    }
  } else if (key == VK_SPACE && ctrl) {
    ShowAllColumns();
  } else if (key >= '0' && key <= '9' && ctrl && !SettingOn(settings::kDisableNumKeys) &&
             SortByDigitKey(key)) {
    // sorted
  } else if (key == 'L' && ctrl) {
    LocateInTree();
  } else if (key == VK_ADD && ctrl) {
    // The size is a negative height, so Ctrl+Plus makes it more negative and the text larger.
    SetFontSize(FFontSize - 1);
  } else if (key == VK_SUBTRACT && ctrl) {
    SetFontSize(FFontSize + 1);
  } else if (key >= VK_LEFT && key <= VK_DOWN && listFocus && ColumnCount(FListWnd) > 0 &&
             !FVisibleRows.empty()) {
    // VK_LEFT to VK_DOWN spans the four arrow keys. The guards ensure at least one column and one
    // row, which the clamps in MoveCurrentCell need.
    MoveCurrentCell(key, ctrl);
  } else {
    return ForwardKeyToHost(key);
  }
  return true;
}

// Ctrl+0 sorts by the current column, Ctrl+1 to Ctrl+9 by that column; false when it does not exist.
bool TXmlViewer::SortByDigitKey(UINT key) {
  // Ctrl+1 maps to column 0, so Ctrl+9 reaches column 8 at most.
  const int column = key == '0' ? FCurCol : static_cast<int>(key - '1');
  if (column < 0 || column >= ColumnCount(FListWnd)) return false;
  ToggleSortColumn(column);
  return true;
}

void TXmlViewer::MoveCurrentCell(UINT key, bool toEdge) {
  const int rows = static_cast<int>(FVisibleRows.size());
  const int columns = ColumnCount(FListWnd);
  // A current row outside the shown rows is replaced by the first selected item, else by row 0.
  if (FCurRow < 0 || FCurRow >= rows) {
    const int selected = static_cast<int>(SendMessageW(FListWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    FCurRow = selected >= 0 && selected < rows ? selected : 0;
  }
  FCurCol = std::clamp(FCurCol, 0, columns - 1);
  const int oldRow = FCurRow;
  const int oldCol = FCurCol;

  switch (key) {
    case VK_LEFT: FCurCol = toEdge ? 0 : std::max(FCurCol - 1, 0); break;
    case VK_RIGHT: FCurCol = toEdge ? columns - 1 : std::min(FCurCol + 1, columns - 1); break;
    case VK_UP: FCurRow = toEdge ? 0 : std::max(FCurRow - 1, 0); break;
    case VK_DOWN: FCurRow = toEdge ? rows - 1 : std::min(FCurRow + 1, rows - 1); break;
  }

  // Only the old row loses selection and focus; the new row gets both.
  if (FCurRow != oldRow) SetRowState(FListWnd, oldRow, 0);
  SetRowState(FListWnd, FCurRow, LVIS_SELECTED | LVIS_FOCUSED);
  EnsureCellVisible();
  UpdateCellStatus();
  if (FCurRow != oldRow || FCurCol != oldCol) {
    // The range covers both rows. When only the column changed, both ends are the same row, and
    // the current-cell colour still moves.
    SendMessageW(FListWnd, LVM_REDRAWITEMS, std::min(oldRow, FCurRow), std::max(oldRow, FCurRow));
  }
}

bool TXmlViewer::ForwardKeyToHost(UINT key) {
  const bool forward =
      key == VK_ESCAPE || key == VK_F11 || key == VK_F3 || key == VK_F5 || key == VK_F7 ||
      (key == 'F' && IsHeld(VK_CONTROL)) ||
      (key >= '1' && key <= '8' && !IsHeld(VK_CONTROL) && !SettingOn(settings::kDisableNumKeys)) ||
      ((key == 'N' || key == 'P') && !SettingOn(settings::kDisableNpKeys)) ||
      (key == 'Q' && SettingOn(settings::kExitByQ));
  if (!forward) return false;
  // Focus goes to the host window first so that the synthesized key press reaches it rather than
  // the viewer.
  SetFocus(GetParent(FMainWnd));
  keybd_event(static_cast<BYTE>(key), static_cast<BYTE>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)), KEYEVENTF_EXTENDEDKEY, 0);
  return true;
}

void TXmlViewer::ToggleFocus() {
  // Moves from any grid control to the tree; otherwise to the text pane when tab 1 is shown, else
  // to the list.
  if (IsGridFocus(GetFocus())) {
    EndCellEdit(true);
    SetFocus(FTreeWnd);
  } else if (SendMessageW(FTabWnd, TCM_GETCURSEL, 0, 0) == 1) {
    SetFocus(FTextWnd);
  } else {
    SetFocus(FListWnd);
  }
}

// The cell editor and the filter edits count as grid, so Ctrl+Tab from them also goes to the tree.
bool TXmlViewer::IsGridFocus(HWND wnd) {
  if (wnd == nullptr) return false;
  if (wnd == FListWnd || wnd == FTextWnd) return true;
  if (FCellEditWnd && IsWindow(FCellEditWnd) && wnd == FCellEditWnd) return true;
  return std::find(FFilterEdits.begin(), FFilterEdits.end(), wnd) != FFilterEdits.end();
}

}  // namespace quorin
