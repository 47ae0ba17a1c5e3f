// Finding a node's stretch of source text for the Text tab, and the text search behind "Locate"
// when the shown text has no position map. Portable.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "xml/Dom.h"
#include "xmlsource/XmlSource.h"

namespace quorin {

// The node's range in the source: its own span, else the first span whose node has the same type
// and the same XPath (a node made by an entity expansion has no span of its own). False with both
// positions 0 when neither is found.
bool FindNodeRangeInSpans(const TXmlNodeSpans& spans, const xml::Node* node, std::int32_t& startPos,
                          std::int32_t& endPos);

// The index of the last of the first `count` nodes whose serialised XML holds `text`
// (case-sensitive), or -1. Null entries and an empty text find nothing.
int FindLastNodeContaining(const std::vector<xml::Node*>& nodes, int count, std::u16string_view text);

}  // namespace quorin
