// The link from a viewer's main window to its viewer: the window's user-data slot.
#pragma once

#include <windows.h>

namespace quorin {

class TXmlViewer;

// The viewer held in Wnd's user-data slot; null when the slot holds 0. Only ever given a viewer's
// own main window (or a handle that may no longer be one), so the window class is not checked.
TXmlViewer* ViewerFromWindow(HWND wnd);

}  // namespace quorin
