/*
 * Measures a UTF-16 text's pixel width through GDI, in whichever font the device context currently
 * has selected.
 */
#include "viewer/win/GdiTextMeasurer.h"

namespace quorin {

int MeasureTextWidth(HDC dc, std::u16string_view text) {
  if (text.empty()) return 0;
  SIZE size{};
  if (!GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                             &size)) {
    return 0;
  }
  return size.cx;
}

}  // namespace quorin
