// The host's find command over the grid's cells: a hit selects its row and becomes the current cell.
#include "viewer/core/SearchCells.h"
#include "viewer/win/ListItems.h"
#include "viewer/win/UserFeedback.h"
#include "viewer/win/Viewer.h"

namespace quorin {

// Hands SearchGridCells a copy of the stored search state, and writes it back into the viewer's
// fields only after the call.
int TXmlViewer::SearchText(const std::u16string& text, int flags) {
  TGridSearchState state{FLastSearchText, FLastSearchFlags, FSearchRow, FSearchCol, FSearchPos};
  const TGridSearchResult result = SearchGridCells(state, text, flags, FCells, FVisibleRows);
  // Empty text returns 1 and leaves the stored state untouched; any other outcome stores the new
  // state first, so a miss beeps but keeps its position.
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
  // Clears selection and focus on every item (index -1), then sets both on the hit, so that only
  // one row stays selected.
  SetListItemState(FListWnd, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SetListItemState(FListWnd, result.row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessageW(FListWnd, LVM_ENSUREVISIBLE, result.row, FALSE);
  FCurRow = result.row;
  FCurCol = result.col;
  UpdateCellStatus();
  SetFocus(FListWnd);
  return 0;
}

}  // namespace quorin
