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
//
// In detail:
// - A run of text made only of literal white space is dropped; a run that holds a reference (a
//   character reference, a predefined or a declared entity) is kept even when its value is blank,
//   so every non-blank stretch of the source has its own text node.
// - Internal entities are expanded in place (their elements become ordinary nodes); a recursive
//   reference, or expansion beyond a few times the input's size, is an error.
// - External entities are never read. A reference to one in content is left out, as XML allows a
//   non-validating processor to do; in an attribute value it is an error, as XML requires. An
//   undeclared entity is an error, except in a document that is not standalone and whose
//   declarations may continue in an external subset or parameter entity: there it is left out.
// - After a reference to a parameter entity that is not read, later entity and attribute-list
//   declarations are not used (as XML asks); attribute defaults are never added to elements.
// - A leading byte-order mark is skipped; the declared encoding must be a well-formed name but is
//   otherwise not used: the input is always UTF-8.
ParseResult ParseDocument(std::string_view utf8);

}  // namespace xml
