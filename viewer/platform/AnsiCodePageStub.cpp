// Stand-in for the ANSI code page off Windows: Windows-1252, the code page of western systems.
// Its five unassigned bytes map to the C1 controls of the same value, as Windows maps them.
#include <array>

#include "viewer/platform/AnsiCodePage.h"

namespace quorin {
namespace {

constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ByteToUnit(unsigned char b) {
  return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : static_cast<char16_t>(b);
}

bool UnitToByte(char16_t unit, char& out) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
    out = static_cast<char>(unit);
    return true;
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == unit) {
      out = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

}  // namespace

bool AnsiCodePageIsSingleByte() { return true; }

std::u16string AnsiCodePageToUtf16(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = ByteToUnit(static_cast<unsigned char>(bytes[i]));
  return text;
}

bool Utf16ToAnsiCodePage(std::u16string_view text, std::string& bytes) {
  bytes.clear();
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!UnitToByte(text[i], out[i])) return false;
  }
  bytes = std::move(out);
  return true;
}

}  // namespace quorin
