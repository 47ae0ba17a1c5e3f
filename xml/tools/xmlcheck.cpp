// xmlcheck FILE...: tells whether each file is well-formed XML, by the reader alone.
// UTF-16 files (by byte-order mark or the "<" pattern) are turned into UTF-8 first; every other
// file goes to the reader as it is. Exit status 0 when every file is well-formed, else 1.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "xml/Reader.h"
#include "xml/Utf.h"

namespace {

std::string ToUtf8(const std::string& bytes) {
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
  for (std::size_t i = skip; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(le ? at(i) | (at(i + 1) << 8) : (at(i) << 8) | at(i + 1)));
  return xml::Utf16ToUtf8(units);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: xmlcheck FILE...\n";
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cout << argv[i] << ": cannot open\n";
      status = 1;
      continue;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    xml::ParseResult r = xml::ParseDocument(ToUtf8(bytes));
    if (!r.document) {
      std::cout << argv[i] << ":" << r.line << ":" << r.column << ": " << r.error << "\n";
      status = 1;
    }
  }
  return status;
}
