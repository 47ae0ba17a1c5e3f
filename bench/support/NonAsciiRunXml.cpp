/*
 * Writes an XML declaration and <doc><t>, then appends characters until the run reaches runBytes,
 * possibly overshooting by up to 3 bytes, and closes the elements; every 97th character (i % 97 ==
 * 96) is a 4-byte one.
 */
#include "bench/support/NonAsciiRunXml.h"

#include <cstdint>

namespace quorin {
namespace {

void AppendUtf8(std::string& out, std::uint32_t cp) {
  // Only code points from 0x800 up are encoded correctly here; the caller passes 0x4E00..0x9FFF,
  // which take 3 bytes, or 0x20000 and above, which take 4.
  if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string GenerateNonAsciiRunXml(std::size_t runBytes) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<doc><t>";
  const std::size_t end = out.size() + runBytes;
  out.reserve(end + 16);
  for (std::uint32_t i = 0; out.size() < end; ++i) {
    AppendUtf8(out, i % 97 == 96 ? 0x20000 + i % 0x2A6D : 0x4E00 + i % 0x5200);
  }
  out += "</t></doc>\n";
  return out;
}

}  // namespace quorin
