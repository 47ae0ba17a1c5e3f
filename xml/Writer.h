// Serialises a document or a node as UTF-8 XML that the reader parses back to an equal tree.
#pragma once

#include <string>

#include "xml/Dom.h"

namespace xml {

std::string SerializeDocument(const Document& document);
// A node with its descendants (a document node serialises the whole document).
std::string SerializeNode(const Node& node);

}  // namespace xml
