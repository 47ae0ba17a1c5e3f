// The link from a viewer's main window to its viewer: the window's user-data slot.
#pragma once

#include <windows.h>

namespace quorin {

class TXmlViewer;

// The viewer held in Wnd's user-data slot; null when the slot holds 0, and for every window that is
// not of the viewer's own class (the host may hand any window over).
TXmlViewer* ViewerFromWindow(HWND wnd);

}  // namespace quorin
