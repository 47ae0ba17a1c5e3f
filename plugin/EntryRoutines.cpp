#include "plugin/EntryRoutines.h"

#include "plugin/ViewerLink.h"

namespace quorin {

void CloseViewerWindow(HWND wnd) {
  if (!IsWindow(wnd)) return;
  // The viewer is freed at the window's last message (WM_NCDESTROY).
  DestroyWindow(wnd);
}

int SearchViewerText(HWND wnd, const std::u16string& searchString, int searchParameter) {
  (void)searchString;
  (void)searchParameter;
  if (ViewerFromWindow(wnd) == nullptr) return 1;
  return 1;
}

int SendViewerCommand(HWND wnd, int command, int parameter) {
  (void)wnd;
  (void)command;
  (void)parameter;
  return 0;
}

}  // namespace quorin
