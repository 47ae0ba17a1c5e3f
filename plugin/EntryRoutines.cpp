#include "plugin/EntryRoutines.h"

#include "plugin/ViewerLink.h"
#include "viewer/win/Viewer.h"

namespace quorin {

void CloseViewerWindow(HWND wnd) {
  if (!IsWindow(wnd)) return;
  // A viewer that answers false (a refused cell value, a failed save) keeps its window.
  TXmlViewer* viewer = ViewerFromWindow(wnd);
  if (viewer != nullptr && !viewer->CloseQuery()) return;
  // The viewer is freed at the window's last message (WM_NCDESTROY).
  DestroyWindow(wnd);
}

int SearchViewerText(HWND wnd, const std::u16string& searchString, int searchParameter) {
  TXmlViewer* viewer = ViewerFromWindow(wnd);
  return viewer ? viewer->SearchText(searchString, searchParameter) : 1;
}

int SendViewerCommand(HWND wnd, int command, int parameter) {
  constexpr int kNewParameters = 2;
  if (command != kNewParameters) return 0;
  if (TXmlViewer* viewer = ViewerFromWindow(wnd)) viewer->HostParamsChanged(parameter);
  return 0;
}

}  // namespace quorin
