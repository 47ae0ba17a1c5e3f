#include "plugin/ViewerLink.h"

#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

// A window of the class this module registered. Other code in the host's process may keep its own
// pointers in a window's user-data slot, under any class name, this one's included.
bool IsViewerWindow(HWND wnd) {
  static const auto module = reinterpret_cast<ULONG_PTR>(ViewerModuleInstance());
  if (wnd == nullptr || ViewerClassAtom == 0) return false;
  return GetClassLongPtrW(wnd, GCW_ATOM) == ViewerClassAtom && GetClassLongPtrW(wnd, GCLP_HMODULE) == module;
}

}  // namespace

TXmlViewer* ViewerFromWindow(HWND wnd) {
  if (!IsViewerWindow(wnd)) return nullptr;
  return reinterpret_cast<TXmlViewer*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
}

}  // namespace quorin
