// The main window's procedure: layout on sizing, the splitter drag, Ctrl+wheel zoom, DPI changes,
// the two one-shot timers, the notifications of every child control, the context menus and the
// commands, and freeing the viewer with the window.
#include <windowsx.h>

#include "plugin/ViewerLink.h"
#include "viewer/win/Commands.h"
#include "viewer/win/ContextMenus.h"
#include "viewer/win/OwnPainting.h"
#include "viewer/win/ListItems.h"
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

// A handled message gives its result; an unhandled one goes to the default procedure.
struct Answer {
  bool handled;
  LRESULT result;
};
constexpr Answer Handled(LRESULT result) { return {true, result}; }
constexpr Answer NotHandled() { return {false, 0}; }

bool InSplitterZone(const TXmlViewer& viewer, int x) {
  return x >= viewer.FSplitterX && x <= viewer.FSplitterX + viewer.GetSplitterWidth();
}

HWND ListHeader(const TXmlViewer& viewer) {
  if (viewer.FListWnd == nullptr) return nullptr;
  return reinterpret_cast<HWND>(SendMessageW(viewer.FListWnd, LVM_GETHEADER, 0, 0));
}

void SwitchTab(TXmlViewer& viewer) {
  viewer.EndCellEdit(true);
  const int selected = static_cast<int>(SendMessageW(viewer.FTabWnd, TCM_GETCURSEL, 0, 0));
  viewer.FCurrentTab = selected < 0 ? 0 : selected;
  if (viewer.FCurrentTab == 0) {
    KillTimer(viewer.FMainWnd, kColorizeTimerId);  // no colouring for a hidden pane
    ShowWindow(viewer.FListWnd, SW_SHOW);
    ShowWindow(viewer.FTextWnd, SW_HIDE);
  } else {
    ShowWindow(viewer.FListWnd, SW_HIDE);
    ShowWindow(viewer.FTextWnd, SW_SHOW);
    if (viewer.FTextStale) viewer.ShowSourceText(viewer.GetSelectedNode());
    viewer.ColorizeVisibleText();
  }
  viewer.LayoutPanes();
}

void AnswerDisplayText(const TXmlViewer& viewer, NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  item.pszText[0] = L'\0';  // a cell outside the model shows empty, not what the buffer held
  if (item.iItem < 0 || item.iItem >= static_cast<int>(viewer.FVisibleRows.size())) return;
  const int row = viewer.FVisibleRows[item.iItem];
  if (row < 0 || row >= static_cast<int>(viewer.FCells.size())) return;
  const auto& cells = viewer.FCells[row];
  if (item.iSubItem < 0 || item.iSubItem >= static_cast<int>(cells.size())) return;
  lstrcpynW(item.pszText, reinterpret_cast<const wchar_t*>(cells[item.iSubItem].c_str()), item.cchTextMax);
}

void RightClickInList(TXmlViewer& viewer, const NMITEMACTIVATE& click) {
  viewer.EndCellEdit(true);
  viewer.FCurRow = click.iItem;
  viewer.FCurCol = click.iSubItem;
  POINT point = click.ptAction;
  ClientToScreen(viewer.FListWnd, &point);
  viewer.HitTestCell(point);
  viewer.UpdateCellStatus();
  if (viewer.FCurRow >= 0) {
    SetListItemState(viewer.FListWnd, viewer.FCurRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

Answer OnTreeNotify(TXmlViewer& viewer, const NMHDR& header, LPARAM lParam) {
  switch (header.code) {
    case TVN_SELCHANGEDW:
      if (!viewer.FIgnoreTreeSelChange) {
        viewer.EndCellEdit(true);  // an open cell edit is committed before the new table
        viewer.RebuildTableForSelection();
      }
      return Handled(0);
    case TVN_ITEMEXPANDINGW:
    case TVN_ITEMEXPANDINGA:
      // The children are added before the tree shows them; the expansion goes ahead.
      viewer.EnsureTreeChildren(reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem);
      return Handled(0);
    default:
      return NotHandled();
  }
}

Answer OnListNotify(TXmlViewer& viewer, const NMHDR& header, LPARAM lParam) {
  switch (header.code) {
    case LVN_GETDISPINFOW:
      AnswerDisplayText(viewer, *reinterpret_cast<NMLVDISPINFOW*>(lParam));
      return Handled(0);
    case NM_RCLICK:
      RightClickInList(viewer, *reinterpret_cast<const NMITEMACTIVATE*>(lParam));
      return NotHandled();  // the list view goes on to its context menu
    case LVN_ITEMCHANGED: {
      const auto& change = *reinterpret_cast<const NMLISTVIEW*>(lParam);
      if ((change.uNewState & LVIS_SELECTED) != 0) {
        viewer.FCurRow = change.iItem;
        viewer.UpdateCellStatus();
      }
      return NotHandled();
    }
    case NM_CUSTOMDRAW:
      return Handled(viewer.DrawGridCell(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam)));
    default:
      return NotHandled();
  }
}

Answer OnHeaderNotify(TXmlViewer& viewer, const NMHDR& header, LPARAM lParam) {
  switch (header.code) {
    case NM_CUSTOMDRAW: {
      bool handled = false;
      const LRESULT result = DrawListHeader(viewer, *reinterpret_cast<const NMCUSTOMDRAW*>(lParam), handled);
      return handled ? Handled(result) : NotHandled();
    }
    case HDN_ITEMCLICKW:
      viewer.ToggleSortColumn(reinterpret_cast<const NMHEADERW*>(lParam)->iItem);
      return Handled(0);
    default:
      return NotHandled();
  }
}

Answer OnNotify(TXmlViewer& viewer, LPARAM lParam) {
  if (lParam == 0) return NotHandled();
  const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
  const HWND from = header.hwndFrom;
  if (from == nullptr) return NotHandled();
  if (from == viewer.FTreeWnd) return OnTreeNotify(viewer, header, lParam);
  if (from == viewer.FListWnd) return OnListNotify(viewer, header, lParam);
  if (from == ListHeader(viewer)) return OnHeaderNotify(viewer, header, lParam);
  if (from == viewer.FStatusWnd && header.code == static_cast<UINT>(NM_CLICK)) {
    if (reinterpret_cast<const NMMOUSE*>(lParam)->dwItemSpec != 2) return NotHandled();
    viewer.ShowFlatLevelMenu();
    return Handled(0);
  }
  if (from == viewer.FTabWnd && header.code == static_cast<UINT>(TCN_SELCHANGE)) {
    SwitchTab(viewer);
    return Handled(0);
  }
  return NotHandled();
}

void EraseBackground(const TXmlViewer& viewer, HWND wnd, HDC dc) {
  // The gap between the tree and the tab control shows this background: the splitter.
  RECT client{};
  GetClientRect(wnd, &client);
  FillSolid(dc, client, viewer.FSplitterColor);
}

Answer OnSetCursor(const TXmlViewer& viewer, HWND wnd) {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(wnd, &point);
  if (!InSplitterZone(viewer, point.x)) return NotHandled();
  SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
  return Handled(1);
}

void OnDpiChanged(TXmlViewer& viewer, HWND wnd, WPARAM wParam, LPARAM lParam) {
  viewer.ChangeDpi(HIWORD(wParam));
  const auto* suggested = reinterpret_cast<const RECT*>(lParam);
  // A child window is placed by its parent; only a top-level one takes the suggested rectangle.
  if (suggested != nullptr && (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) == 0) {
    SetWindowPos(wnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// A child window gets WM_DPICHANGED_AFTERPARENT instead of WM_DPICHANGED; the new DPI is the
// window's own.
void OnDpiChangedAfterParent(TXmlViewer& viewer, HWND wnd) {
  const int dpi = GetWindowDpi(wnd);
  if (dpi != viewer.FDpi) viewer.ChangeDpi(dpi);
}

// A failure while the question is put (memory running out, say) must not let the window go with
// unsaved changes: it stays open.
void OnClose(TXmlViewer& viewer, HWND wnd) {
  bool mayClose = false;
  try {
    mayClose = viewer.CloseQuery();
  } catch (...) {
    mayClose = false;
  }
  // The viewer is freed with its window: nothing may touch it after DestroyWindow.
  if (mayClose) DestroyWindow(wnd);
}

Answer OnTimer(TXmlViewer& viewer, HWND wnd, WPARAM id) {
  // One shot: the timer is killed before its work, so each start gives at most one expiry.
  if (id == kFilterTimerId) {
    KillTimer(wnd, kFilterTimerId);
    viewer.ApplyFilter();
    return Handled(0);
  }
  if (id == kColorizeTimerId) {
    KillTimer(wnd, kColorizeTimerId);
    viewer.ColorizeVisibleText();
    return Handled(0);
  }
  return NotHandled();
}

Answer HandleMessage(TXmlViewer& viewer, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      viewer.LayoutPanes();
      return Handled(0);
    case WM_KEYDOWN:
      if (viewer.HandleKeyDown(static_cast<UINT>(wParam))) return Handled(0);
      return NotHandled();
    case WM_CLOSE:
      OnClose(viewer, wnd);
      return Handled(0);
    case WM_ERASEBKGND:
      EraseBackground(viewer, wnd, reinterpret_cast<HDC>(wParam));
      return Handled(1);
    case WM_SETCURSOR:
      return OnSetCursor(viewer, wnd);
    case WM_LBUTTONDOWN:
      if (!InSplitterZone(viewer, GET_X_LPARAM(lParam))) return NotHandled();
      viewer.FSplitterDragging = true;
      SetCapture(wnd);
      return Handled(0);
    case WM_MOUSEMOVE:
      if (!viewer.FSplitterDragging) return NotHandled();
      viewer.FSplitterX = GET_X_LPARAM(lParam);  // LayoutPanes clamps it
      viewer.LayoutPanes();
      return Handled(0);
    case WM_LBUTTONUP:
      if (!viewer.FSplitterDragging) return NotHandled();
      viewer.FSplitterDragging = false;
      ReleaseCapture();
      return Handled(0);
    case WM_CAPTURECHANGED:
      // The capture lost mid-drag (Alt+Tab, the host taking it): no button-up will come.
      viewer.FSplitterDragging = false;
      return NotHandled();
    case WM_MOUSEWHEEL:
      if (GetKeyState(VK_CONTROL) >= 0) return NotHandled();
      // The size is a negative height: one less is one pixel larger.
      viewer.SetFontSize(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? viewer.FFontSize - 1 : viewer.FFontSize + 1);
      return Handled(0);
    case WM_DPICHANGED:
      OnDpiChanged(viewer, wnd, wParam, lParam);
      return Handled(0);
    case WM_DPICHANGED_AFTERPARENT:
      OnDpiChangedAfterParent(viewer, wnd);
      return Handled(0);
    case WM_TIMER:
      return OnTimer(viewer, wnd, wParam);
    case WM_NOTIFY:
      return OnNotify(viewer, lParam);
    case WM_CONTEXTMENU:
      ShowContextMenu(viewer, lParam);
      return Handled(0);
    case WM_COMMAND:
      ExecuteViewerCommand(viewer, LOWORD(wParam));
      return Handled(0);
    default:
      return NotHandled();
  }
}

}  // namespace

LRESULT CALLBACK ViewerWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TXmlViewer* viewer = ViewerFromWindow(wnd);
  if (msg == WM_NCDESTROY) {
    // The slot is cleared before the viewer is freed: nothing can reach a freed viewer.
    SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
    delete viewer;
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  if (viewer == nullptr || msg < WM_SIZE) return DefWindowProcW(wnd, msg, wParam, lParam);
  try {
    const Answer answer = HandleMessage(*viewer, wnd, msg, wParam, lParam);
    if (answer.handled) return answer.result;
  } catch (...) {
    // No exception may leave a window procedure; the message counts as unhandled.
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

void SetMenuCheck(HMENU menu, int commandId, bool checked) {
  CheckMenuItem(menu, static_cast<UINT>(commandId), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace quorin
