// The three context menus of the viewer (tree, text, grid), each with the common tail. The builders
// only build: a test can read the items, ids, check marks and order without opening a menu.
#pragma once

#include <windows.h>

namespace quorin {

class TXmlViewer;

// Each returns a new popup menu, owned by the caller (DestroyMenu also frees the "Theme" submenu).
HMENU BuildTreeMenu(const TXmlViewer& viewer);
HMENU BuildTextMenu(const TXmlViewer& viewer);
HMENU BuildGridMenu(const TXmlViewer& viewer);

// Separator, "Save (Ctrl+S)", separator and the "Theme" submenu.
void AppendCommonTail(HMENU menu, const TXmlViewer& viewer);

// WM_CONTEXTMENU of the main window: picks the menu by the window under the point, prepares the
// selection and focus for it, and shows it. lParam is the message's (-1 from the keyboard).
void ShowContextMenu(TXmlViewer& viewer, LPARAM lParam);

}  // namespace quorin
