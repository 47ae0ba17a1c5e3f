// Placing the panes inside the main window: tree, splitter gap, tab control with the list view and
// the rich edit, and the filter band above the list. Recomputed from the fields on every call.
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

void PlaceWindow(HWND wnd, int x, int y, int width, int height) {
  if (wnd != nullptr) MoveWindow(wnd, x, y, width, height, TRUE);
}

int ClientWidth(const RECT& rect) { return rect.right - rect.left; }
int ClientHeight(const RECT& rect) { return rect.bottom - rect.top; }

}  // namespace

void TXmlViewer::LayoutPanes() {
  EndCellEdit(true);  // the editor would be left over a cell that moved
  RECT client{};
  GetClientRect(FMainWnd, &client);
  const int width = ClientWidth(client);
  const int height = ClientHeight(client);

  // The lower bound first, so that the upper one wins in a narrow window.
  if (FSplitterX < ScaleByFont(110)) FSplitterX = ScaleByFont(110);
  if (width > ScaleByFont(190) && FSplitterX > width - ScaleByFont(80)) {
    FSplitterX = width - ScaleByFont(80);
  }

  int statusHeight = 0;
  if (FStatusWnd != nullptr) {
    SendMessageW(FStatusWnd, WM_SIZE, 0, 0);  // the status bar places itself along the bottom
    RECT status{};
    GetClientRect(FStatusWnd, &status);
    statusHeight = ClientHeight(status);
  }

  const int splitterWidth = GetSplitterWidth();
  PlaceWindow(FTreeWnd, 0, 0, FSplitterX, height - statusHeight);
  PlaceWindow(FTabWnd, FSplitterX + splitterWidth, 0, width - FSplitterX - splitterWidth,
              height - statusHeight);

  RECT tab{};
  GetClientRect(FTabWnd, &tab);
  RECT display = tab;
  if (FTabWnd != nullptr) SendMessageW(FTabWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  const int top = display.top > 0 ? display.top : ScaleByDpi(26);
  const int tabWidth = ClientWidth(tab);
  const int tabHeight = ClientHeight(tab);

  const int textTop = top;
  const int listTop = FFilterRowVisible ? top + GetFilterRowHeight() + GetFilterRowGap() : top;
  const int inset = ScaleByDpi(3);
  PlaceWindow(FListWnd, inset, listTop, tabWidth - ScaleByDpi(6), tabHeight - listTop - inset);
  PlaceWindow(FTextWnd, inset, textTop, tabWidth - ScaleByDpi(6), tabHeight - textTop - inset);

  LayoutFilterEdits();
}

}  // namespace quorin
