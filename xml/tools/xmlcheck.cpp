// xmlcheck FILE...: tells whether each file is well-formed XML, by the reader alone.
// UTF-16 files (by byte-order mark or the "<" pattern) are turned into UTF-8 first; every other
// file goes to the reader as it is. Exit status 0 when every file is well-formed, else 1; a file
// that cannot be opened or read (a folder, say) counts as rejected.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "xml/Reader.h"
#include "xml/tools/Utf16Input.h"

namespace {

// The rest of the stream's bytes; false when reading failed. istream::read turns a failing read,
// such as that of a folder, into the bad state instead of letting the exception out.
bool ReadAll(std::istream& in, std::string& bytes) {
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  return !in.bad();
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
    std::string bytes;
    if (!ReadAll(in, bytes)) {
      std::cout << argv[i] << ": cannot read\n";
      status = 1;
      continue;
    }
    xml::ParseResult r = xml::ParseDocument(xml::Utf16FileToUtf8(bytes));
    if (!r.document) {
      std::cout << argv[i] << ":" << r.line << ":" << r.column << ": " << r.error << "\n";
      status = 1;
    }
  }
  return status;
}
