#include "plugin/ViewerLink.h"

namespace quorin {

TXmlViewer* ViewerFromWindow(HWND wnd) {
  return reinterpret_cast<TXmlViewer*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
}

}  // namespace quorin
