// The list view's item states, as every part of the viewer that moves the selection sets them.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace quorin {

// Sets the `mask` bits of item `item` (-1: every item) to those of `state`.
inline void SetListItemState(HWND list, int item, UINT state, UINT mask) {
  LVITEMW lv{};
  lv.stateMask = mask;
  lv.state = state;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv));
}

}  // namespace quorin
