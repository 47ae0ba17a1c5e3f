// The host's find command over the grid's cells: a hit selects its row and becomes the current cell.
#include "viewer/core/SearchCells.h"
#include "viewer/win/UserFeedback.h"
#include "viewer/win/Viewer.h"

namespace quorin {

int TXmlViewer::SearchText(const std::u16string& text, int flags) {
  TGridSearchState state{FLastSearchText, FLastSearchFlags, FSearchRow, FSearchCol, FSearchPos};
  const TGridSearchResult result = SearchGridCells(state, text, flags, FCells, FVisibleRows);
  if (result.outcome == SearchOutcome::kEmptyText) return 1;
  FLastSearchText = std::move(state.lastText);
  FLastSearchFlags = state.lastFlags;
  FSearchRow = state.row;
  FSearchCol = state.col;
  FSearchPos = state.pos;
  if (result.outcome != SearchOutcome::kFound) {
    MessageBeepHook(MB_OK);
    return 1;
  }
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  SendMessageW(FListWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(FListWnd, LVM_SETITEMSTATE, result.row, reinterpret_cast<LPARAM>(&item));
  SendMessageW(FListWnd, LVM_ENSUREVISIBLE, result.row, FALSE);
  FCurRow = result.row;
  FCurCol = result.col;
  UpdateCellStatus();
  SetFocus(FListWnd);
  return 0;
}

}  // namespace quorin
