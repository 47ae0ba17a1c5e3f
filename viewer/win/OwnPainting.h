// The viewer's own painting of the tab strip, the status bar and the list's column header.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace quorin {

class TXmlViewer;

// Custom draw of the list view's header. Sets `handled` false for the draw stages it leaves to the
// default procedure.
LRESULT DrawListHeader(TXmlViewer& viewer, const NMCUSTOMDRAW& draw, bool& handled);

// Fills a rectangle with a brush made for that one fill.
void FillSolid(HDC dc, const RECT& rect, COLORREF color);

}  // namespace quorin
