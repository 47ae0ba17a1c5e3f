/*
 * Finds a node's source range by its own span, else by the first span whose node has the same
 * type, name and XPath; also searches nodes backwards for text in their serialised XML.
 */
#include "viewer/core/TextColoringSource.h"

#include <algorithm>
#include <string>

#include "viewer/core/NodeHelpers.h"

namespace quorin {

bool FindNodeRangeInSpans(const TXmlNodeSpans& spans, const xml::Node* node, std::int32_t& startPos,
                          std::int32_t& endPos) {
  startPos = 0;
  endPos = 0;
  if (node == nullptr) return false;
  if (FindNodeSpan(spans, node, startPos, endPos)) return true;

  XPathMatcher samePath(BuildNodeXPath(node));
  for (const TXmlNodeSpan& span : spans) {
    // The type and the name are cheap to compare; the path only for the nodes that pass them.
    if (span.Node == nullptr || span.Node->Type() != node->Type()) continue;
    if (span.Node->Name() != node->Name()) continue;
    if (!samePath.Matches(span.Node)) continue;
    startPos = span.StartPos;
    endPos = span.EndPos;
    return true;
  }
  startPos = 0;
  endPos = 0;
  return false;
}

int FindLastNodeContaining(const std::vector<xml::Node*>& nodes, int count, std::u16string_view text) {
  if (text.empty()) return -1;
  // Clamping keeps the indexing in range, and a count of zero or below scans nothing.
  count = std::min(count, static_cast<int>(nodes.size()));
  for (int i = count - 1; i >= 0; --i) {
    if (nodes[i] == nullptr) continue;
    // Each node is serialised again for every test, so the search goes from the last node so that
    // the last match ends it early.
    if (GetNodeOuterXml(nodes[i]).find(text) != std::u16string::npos) return i;
  }
  return -1;
}

}  // namespace quorin
