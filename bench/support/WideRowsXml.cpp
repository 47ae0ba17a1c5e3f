/*
 * Builds the table by appending to one reserved string, with each <fn> holding r * names + n, so
 * every value differs. With 3 names, the second row's <f1> holds 4.
 */
#include "bench/support/WideRowsXml.h"

namespace quorin {

std::string GenerateWideRowsXml(std::size_t rows, std::size_t names) {
  std::string out;
  out.reserve(rows * (names * 20 + 16) + 64);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>";
  for (std::size_t r = 0; r < rows; ++r) {
    out += "\n  <row>";
    for (std::size_t n = 1; n <= names; ++n) {
      const std::string name = std::to_string(n);
      out += "<f";
      out += name;
      out += '>';
      out += std::to_string(r * names + n);
      out += "</f";
      out += name;
      out += '>';
    }
    out += "</row>";
  }
  out += "\n</table>\n";
  return out;
}

}  // namespace quorin
