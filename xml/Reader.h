// Strict, non-validating XML 1.0 reader: UTF-8 bytes in, a Document out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "xml/Dom.h"

namespace xml {

struct ParseResult {
  std::unique_ptr<Document> document;  // null on failure
  std::string error;                   // why the document is not well-formed (for tests and logs)
  int line = 0;                        // 1-based position where it stopped being well-formed
  int column = 0;
};

// Whitespace-only text is dropped, adjacent text merges into one node, comments and CDATA stay
// nodes of their own, the XML declaration is no node; nothing outside `utf8` is ever opened.
ParseResult ParseDocument(std::string_view utf8);

}  // namespace xml
