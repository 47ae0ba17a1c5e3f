/*
 * Tests text for blankness and gives a cell's text, taking an element's only text or CDATA child
 * as is instead of building its full text content.
 */
#include "viewer/core/TableModel.h"

namespace quorin {

bool IsBlankText(std::u16string_view text) {
  for (const char16_t c : text) {
    // Spaces and control units count as blank.
    if (c > 0x20) return false;
  }
  return true;
}

std::u16string CellTextContent(const xml::Node* node) {
  if (node == nullptr) return {};
  if (node->Type() == xml::NodeType::Element) {
    const xml::Node* child = node->FirstChild();
    if (child != nullptr && child->NextSibling() == nullptr &&
        (child->Type() == xml::NodeType::Text || child->Type() == xml::NodeType::CData)) {
      return std::u16string(child->Value());
    }
  }
  return node->TextContent();
}

}  // namespace quorin
