// Text widths in the font selected into a device context, through GDI's text extent.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "viewer/core/TextMeasurer.h"

namespace quorin {

// The text's width in pixels (GetTextExtentPoint32W, cx); 0 for an empty text or when the call fails.
int MeasureTextWidth(HDC dc, std::u16string_view text);

class GdiTextMeasurer final : public TextMeasurer {
 public:
  explicit GdiTextMeasurer(HDC dc) : dc_(dc) {}
  std::int32_t Width(std::u16string_view text) override { return MeasureTextWidth(dc_, text); }

 private:
  HDC dc_;
};

}  // namespace quorin
