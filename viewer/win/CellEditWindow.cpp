// The cell editor's subclass: Enter commits, Esc discards, and losing the focus commits, so any
// move elsewhere (a click, a tab switch, a context menu, the host) keeps what was typed.
#include "plugin/ViewerLink.h"
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

TXmlViewer* ViewerOfCellEditor(HWND editor) {
  // editor -> list view -> tab control -> main window
  HWND wnd = editor;
  for (int level = 0; level < 3 && wnd != nullptr; ++level) wnd = GetParent(wnd);
  return wnd != nullptr ? ViewerFromWindow(wnd) : nullptr;
}

LRESULT PassOn(const TXmlViewer& viewer, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (viewer.FOldCellEditProc == nullptr) return DefWindowProcW(wnd, msg, wParam, lParam);
  return CallWindowProcW(viewer.FOldCellEditProc, wnd, msg, wParam, lParam);
}

// After Enter or Esc has closed the editor the grid takes the keys again; a refused value keeps
// the focus in the editor.
void ReturnFocusToGrid(const TXmlViewer& viewer) {
  if (viewer.FCellEditWnd == nullptr && viewer.FListWnd != nullptr) SetFocus(viewer.FListWnd);
}

LRESULT CellEditMessage(TXmlViewer& viewer, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN:
      if (wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
        viewer.ToggleFocus();
        return 0;
      }
      if (wParam == VK_RETURN) {
        viewer.EndCellEdit(true);
        ReturnFocusToGrid(viewer);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        viewer.EndCellEdit(false);
        ReturnFocusToGrid(viewer);
        return 0;
      }
      break;
    case WM_KILLFOCUS:
      viewer.EndCellEdit(true);
      if (!IsWindow(wnd)) return 0;
      break;
    default:
      break;
  }
  return PassOn(viewer, wnd, msg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK CellEditWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TXmlViewer* viewer = ViewerOfCellEditor(wnd);
  if (viewer == nullptr) return DefWindowProcW(wnd, msg, wParam, lParam);
  try {
    return CellEditMessage(*viewer, wnd, msg, wParam, lParam);
  } catch (...) {
    return 0;  // no exception leaves a window procedure
  }
}

}  // namespace quorin
