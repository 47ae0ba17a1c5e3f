// The reader's access to node internals: it builds trees without the checks of the public
// operations, shares interned names between nodes and sizes attribute arrays once.
#pragma once

#include <cstdint>
#include <string_view>

#include "xml/Arena.h"
#include "xml/Dom.h"

namespace xml {

class TreeBuilder {
 public:
  static Arena& ArenaOf(Document& document) { return *document.arena_; }

  static Node* NewNode(Document& document, NodeType type, std::u16string_view name) {
    Node* n = document.NewNode(type);
    n->SetName(name);
    return n;
  }
  static void SetValue(Node* node, std::u16string_view value) { node->SetValueView(value); }
  static void Append(Node* parent, Node* child) { parent->LinkLast(child); }
  static void SetOwner(Node* attribute, Node* element) { attribute->parent_ = element; }

  // `attributes` holds `count` sorted attribute nodes in an arena array of std::bit_ceil(count) slots.
  static void SetAttributes(Node* element, Node** attributes, std::uint32_t count) {
    element->attributes_ = attributes;
    element->count_ = count;
  }
};

}  // namespace xml
