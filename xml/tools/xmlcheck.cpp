// xmlcheck FILE...: tells whether each file is well-formed XML, by the reader alone.
// UTF-16 files (by byte-order mark or the "<" pattern) are turned into UTF-8 first; every other
// file goes to the reader as it is. Exit status 0 when every file is well-formed, else 1.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "xml/Reader.h"
#include "xml/tools/Utf16Input.h"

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
    xml::ParseResult r = xml::ParseDocument(xml::Utf16FileToUtf8(bytes));
    if (!r.document) {
      std::cout << argv[i] << ":" << r.line << ":" << r.column << ": " << r.error << "\n";
      status = 1;
    }
  }
  return status;
}
