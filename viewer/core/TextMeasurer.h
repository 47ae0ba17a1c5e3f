// How column fitting learns the width of a text: in the grid's font through GDI on Windows, by a
// stand-in in tests and benchmarks.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width in pixels in the grid's font; 0 for an empty text or when it cannot be measured.
  virtual std::int32_t Width(std::u16string_view text) = 0;
};

}  // namespace quorin
