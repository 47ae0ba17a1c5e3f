// Turns a UTF-16 file (recognised by its byte-order mark or the "<" pattern) into UTF-8 for the
// reader; any other bytes are returned unchanged. Used by xmlcheck and the conformance test.
#pragma once

#include <string>

#include "xml/Utf.h"

namespace xml {

inline std::string Utf16FileToUtf8(const std::string& bytes) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  bool le = false, be = false;
  std::size_t skip = 0;
  if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
    le = true;
    skip = 2;
  } else if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) {
    be = true;
    skip = 2;
  } else if (bytes.size() >= 2 && at(0) == 0x3C && at(1) == 0x00) {
    le = true;
  } else if (bytes.size() >= 2 && at(0) == 0x00 && at(1) == 0x3C) {
    be = true;
  }
  if (!le && !be) return bytes;
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = skip; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(le ? at(i) | (at(i + 1) << 8) : (at(i) << 8) | at(i + 1)));
  return Utf16ToUtf8(units);
}

}  // namespace xml
