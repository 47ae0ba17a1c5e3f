// The integer syntax of settings values: sign, base prefix ($ x X 0x 0X hex, % binary, & octal),
// digits. Portable so it can be tested natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorin {

// Parses a whole value text (already cut at ';' and trimmed). Decimal values must fit a signed
// 32-bit integer; hexadecimal, binary and octal ones may use all 32 bits as a bit pattern.
std::optional<std::int32_t> ParseIniInteger(std::u16string_view text);

// What ReadIniInt parses: the part before the first ';', without characters up to U+0020 at either end.
std::u16string_view IniIntegerText(std::u16string_view value);

}  // namespace quorin
