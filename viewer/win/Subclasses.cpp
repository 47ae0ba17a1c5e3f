// The subclass procedures of the viewer's child controls. Each finds its viewer through the main
// window above it and passes what it does not answer to the control's previous procedure.
#include <windowsx.h>

#include "plugin/ViewerLink.h"
#include "viewer/win/OwnPainting.h"
#include "viewer/win/ListItems.h"
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

HWND Parent(HWND wnd) { return wnd != nullptr ? GetParent(wnd) : nullptr; }

// Calls the control's previous procedure, or the default one when there is no viewer or none was
// kept: a control without its viewer does nothing of its own.
LRESULT PassOn(TXmlViewer* viewer, WNDPROC previous, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (viewer == nullptr || previous == nullptr) return DefWindowProcW(wnd, msg, wParam, lParam);
  return CallWindowProcW(previous, wnd, msg, wParam, lParam);
}

HWND ListHeader(const TXmlViewer& viewer) {
  if (viewer.FListWnd == nullptr) return nullptr;
  return reinterpret_cast<HWND>(SendMessageW(viewer.FListWnd, LVM_GETHEADER, 0, 0));
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// ----- tree view -----

bool OnExpandButton(HWND tree, LPARAM lParam, HTREEITEM& item) {
  TVHITTESTINFO hit{};
  hit.pt = PointOf(lParam);
  item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  return item != nullptr && (hit.flags & TVHT_ONITEMBUTTON) != 0;
}

LRESULT TreeMessage(TXmlViewer& viewer, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN && viewer.HandleKeyDown(static_cast<UINT>(wParam))) return 0;
  // A branch is filled before the tree acts on an expand request, a click on its button, the
  // Right arrow or the keypad plus.
  switch (msg) {
    case WM_KEYDOWN:
      if (wParam == VK_RIGHT || wParam == VK_ADD) {
        const auto caret = reinterpret_cast<HTREEITEM>(SendMessageW(wnd, TVM_GETNEXTITEM, TVGN_CARET, 0));
        if (caret != nullptr) viewer.EnsureTreeChildren(caret);
      }
      break;
    case TVM_EXPAND:
      if ((wParam & TVE_EXPAND) != 0) viewer.EnsureTreeChildren(reinterpret_cast<HTREEITEM>(lParam));
      break;
    case WM_LBUTTONDOWN: {
      HTREEITEM item = nullptr;
      if (OnExpandButton(wnd, lParam, item)) viewer.EnsureTreeChildren(item);
      break;
    }
    default:
      break;
  }
  return PassOn(&viewer, viewer.FOldTreeProc, wnd, msg, wParam, lParam);
}

// ----- tab control -----

void FillClient(HWND wnd, HDC dc, COLORREF color) {
  RECT client{};
  GetClientRect(wnd, &client);
  FillSolid(dc, client, color);
}

LRESULT TabMessage(TXmlViewer& viewer, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NOTIFY:
      // Every notification of the tab's children is answered by the main window; its answer
      // travels back unchanged to the control that asked.
      return SendMessageW(viewer.FMainWnd, WM_NOTIFY, wParam, lParam);
    case WM_PAINT:
      PaintTabs(viewer, wnd);
      return 0;
    case WM_ERASEBKGND:
      FillClient(wnd, reinterpret_cast<HDC>(wParam), viewer.FBackColor);
      return 1;
    case WM_CTLCOLOREDIT: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, viewer.FFilterTextColor);
      SetBkColor(dc, viewer.FFilterBackColor);
      return reinterpret_cast<LRESULT>(viewer.FFilterBrush.get());
    }
    case WM_KEYDOWN:
      if (viewer.HandleKeyDown(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      const int filterCount = static_cast<int>(viewer.FFilterEdits.size());
      if (id >= kFilterEditIdBase && id < kFilterEditIdBase + filterCount && code == EN_CHANGE) {
        viewer.FilterEditChanged(id - kFilterEditIdBase);
        return 0;
      }
      if (reinterpret_cast<HWND>(lParam) == viewer.FTextWnd && (code == EN_HSCROLL || code == EN_VSCROLL)) {
        viewer.StartColorizeTimer();  // the rich edit scrolled: colour what it now shows
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return PassOn(&viewer, viewer.FOldTabProc, wnd, msg, wParam, lParam);
}

// ----- status bar -----

LRESULT StatusMessage(TXmlViewer& viewer, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      FillClient(wnd, reinterpret_cast<HDC>(wParam), viewer.FBackColor);
      return 1;
    case WM_PAINT:
      PaintStatusBar(viewer, wnd);
      return 0;
    default:
      return PassOn(&viewer, viewer.FOldStatusProc, wnd, msg, wParam, lParam);
  }
}

// ----- list view and rich edit -----

void RedrawRows(HWND list, int oldRow, int newRow) {
  if (oldRow < 0 && newRow < 0) return;
  if (oldRow < 0) oldRow = newRow;
  if (newRow < 0) newRow = oldRow;
  SendMessageW(list, LVM_REDRAWITEMS, oldRow < newRow ? oldRow : newRow, oldRow < newRow ? newRow : oldRow);
}

// Left clicks never reach the list view itself: the viewer selects the cell, so the list neither
// changes its selection nor reports the clicks.
void LeftClickInList(TXmlViewer& viewer, HWND list, UINT msg, LPARAM lParam) {
  viewer.EndCellEdit(true);
  SetFocus(list);
  const int oldRow = viewer.FCurRow;
  const int oldCol = viewer.FCurCol;
  POINT point = PointOf(lParam);
  ClientToScreen(list, &point);
  viewer.HitTestCell(point);
  if (viewer.FCurRow >= 0) {
    SetListItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetListItemState(list, viewer.FCurRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  viewer.UpdateCellStatus();
  if (viewer.FCurRow != oldRow || viewer.FCurCol != oldCol) RedrawRows(list, oldRow, viewer.FCurRow);
  if (msg != WM_LBUTTONDBLCLK) return;
  if (viewer.FEditMode) {
    viewer.BeginCellEdit(viewer.FCurRow, viewer.FCurCol);
  } else {
    viewer.SelectCorrespondingItem(viewer.FCurRow);
  }
}

bool IsHeaderNotify(const TXmlViewer& viewer, LPARAM lParam, bool customDraw) {
  if (lParam == 0) return false;
  const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
  const HWND listHeader = ListHeader(viewer);
  if (listHeader == nullptr || header.hwndFrom != listHeader) return false;
  return (header.code == static_cast<UINT>(NM_CUSTOMDRAW)) == customDraw;
}

void FollowColumns(TXmlViewer& viewer) {
  viewer.InvalidateColumnGeometry();
  viewer.LayoutFilterEdits();
}

LRESULT GridTextMessage(TXmlViewer& viewer, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool list = wnd == viewer.FListWnd;
  if (list && msg == WM_NOTIFY && IsHeaderNotify(viewer, lParam, true)) {
    return SendMessageW(viewer.FMainWnd, WM_NOTIFY, wParam, lParam);  // the main window draws the header
  }
  if (list && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)) {
    LeftClickInList(viewer, wnd, msg, lParam);
    return 0;
  }
  if (msg == WM_KEYDOWN && viewer.HandleKeyDown(static_cast<UINT>(wParam))) return 0;
  const LRESULT result = PassOn(&viewer, list ? viewer.FOldListProc : viewer.FOldTextProc, wnd, msg, wParam, lParam);

  // After the control has applied the change.
  if (list) {
    if (msg == WM_NOTIFY && IsHeaderNotify(viewer, lParam, false) && !viewer.FUpdating) FollowColumns(viewer);
    if (msg == WM_HSCROLL || msg == WM_MOUSEHWHEEL) FollowColumns(viewer);
  } else if (msg == WM_VSCROLL || msg == WM_MOUSEWHEEL || msg == WM_SIZE) {
    viewer.StartColorizeTimer();  // the newly visible lines are coloured once the movement pauses
  }
  return result;
}

// ----- filter edits and the cell editor -----

LRESULT FilterEditMessage(TXmlViewer& viewer, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Every other key, Ctrl combinations included, is ordinary editing.
  if (msg == WM_KEYDOWN && wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
    viewer.ToggleFocus();
    return 0;
  }
  if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) {
    SetFocus(viewer.FListWnd);  // the filter text stays
    return 0;
  }
  return PassOn(&viewer, viewer.FOldFilterEditProc, wnd, msg, wParam, lParam);
}

// Runs a handler without letting an exception leave the window procedure.
template <class Handler>
LRESULT Guarded(TXmlViewer* viewer, Handler handler, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (viewer == nullptr) return DefWindowProcW(wnd, msg, wParam, lParam);
  try {
    return handler(*viewer, wnd, msg, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

}  // namespace

LRESULT CALLBACK TreeWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Guarded(ViewerFromWindow(Parent(wnd)), TreeMessage, wnd, msg, wParam, lParam);
}

LRESULT CALLBACK TabWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Guarded(ViewerFromWindow(Parent(wnd)), TabMessage, wnd, msg, wParam, lParam);
}

LRESULT CALLBACK StatusWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Guarded(ViewerFromWindow(Parent(wnd)), StatusMessage, wnd, msg, wParam, lParam);
}

LRESULT CALLBACK GridTextWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TXmlViewer* viewer = ViewerFromWindow(Parent(Parent(wnd)));
  if (viewer == nullptr) viewer = ViewerFromWindow(Parent(wnd));
  return Guarded(viewer, GridTextMessage, wnd, msg, wParam, lParam);
}

LRESULT CALLBACK FilterEditWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Guarded(ViewerFromWindow(Parent(Parent(wnd))), FilterEditMessage, wnd, msg, wParam, lParam);
}

}  // namespace quorin
