/*
 * Builds the status and question strings of edit mode, and holds the rules that pick the nodes
 * structural edits act on. IsAncestorOrSelf is the containment test the deletion set uses to keep
 * its members apart; ResolveCellTarget turns a cell reference into the node a column deletion
 * removes; ClearCloneValues empties the copy that row insertion places.
 */
#include "viewer/core/EditRules.h"

#include <string>
#include <vector>

#include "viewer/core/NodeHelpers.h"

namespace quorin {

using xml::Node;
using xml::NodeType;

std::u16string EditStateText(bool editMode, bool modified) {
  // The asterisk marks unsaved changes; without edit mode they read " MODIFIED *".
  if (editMode && modified) return u" EDIT MODE *";
  if (editMode) return u" EDIT MODE";
  if (modified) return u" MODIFIED *";
  return {};
}

std::u16string FileNameWithoutFolder(std::u16string_view fileName) {
  // ':' counts as a separator, so "C:a.xml" gives "a.xml"; a name ending in a separator gives an
  // empty string.
  const std::size_t last = fileName.find_last_of(u"\\/:");
  return std::u16string(last == std::u16string_view::npos ? fileName : fileName.substr(last + 1));
}

std::u16string CloseQuestionText(std::u16string_view fileName) {
  return u"Save changes to \"" + FileNameWithoutFolder(fileName) + u"\" before closing?";
}

std::u16string DeleteRowQuestionText(const Node* node) {
  return u"Delete row \"" + GetNodeDisplayName(node) + u"\"?";
}

std::u16string DeleteColumnQuestionText(std::u16string_view header, int count) {
  // The digits are ASCII and are widened one unit each; a negative count keeps its '-'.
  const std::string digits = std::to_string(count);
  return u"Delete column \"" + std::u16string(header) + u"\" (" + std::u16string(digits.begin(), digits.end()) +
         u" value(s))?";
}

bool HasChildElements(const Node* node) {
  for (const Node* child = FirstSignificantChild(node); child != nullptr; child = NextSignificantSibling(child)) {
    if (child->Type() == NodeType::Element) return true;
  }
  return false;
}

bool KeyMatchesHeader(std::u16string_view header, std::u16string_view key) {
  if (header == key) return true;
  // Header "tag.name" matches key "name", "tagname" does not, since the unit before the suffix
  // must be '.'; an empty key matches only an empty header.
  if (key.empty() || header.size() <= key.size()) return false;
  return header.substr(header.size() - key.size()) == key && header[header.size() - key.size() - 1] == u'.';
}

bool IsAncestorOrSelf(const Node* ancestor, const Node* node) {
  if (ancestor == nullptr || node == nullptr) return false;
  if (node == ancestor) return true;
  // Nothing lies below an attribute except itself.
  if (ancestor->Type() == NodeType::Attribute) return false;
  // An attribute is climbed through its owner element; every other node through its parents.
  const Node* current = node->Type() == NodeType::Attribute ? node->OwnerElement() : node;
  for (; current != nullptr; current = current->Parent()) {
    if (current == ancestor) return true;
  }
  return false;
}

namespace {

// The whole key-value element ("k" and "v", no child elements) that a "v" attribute stands for in
// a FLAT column named after the key; null when the attribute stands for itself.
Node* KeyValueElementOf(Node* attribute, std::u16string_view header) {
  // Only the "v" attribute is promoted; "k" and other attributes stand for themselves.
  if (attribute->Name() != u"v") return nullptr;
  Node* owner = attribute->OwnerElement();
  if (owner == nullptr || !owner->HasAttributes()) return nullptr;
  const Node* key = owner->Attribute(u"k");
  // The attribute must be the very one its owner finds under the name "v".
  if (key == nullptr || owner->Attribute(u"v") != attribute) return nullptr;
  // An element with child elements is more than a key-value pair, so only its attribute is
  // removed.
  if (HasChildElements(owner)) return nullptr;
  return KeyMatchesHeader(header, key->Value()) ? owner : nullptr;
}

}  // namespace

Node* ResolveCellTarget(const TXmlCellRef& ref, std::u16string_view header, bool flatActive) {
  if (ref.Node == nullptr) return nullptr;
  switch (ref.Kind) {
    case TXmlCellKind::ckNone:
      return nullptr;
    case TXmlCellKind::ckElementText:
      // A text cell removes its element; a text node without a parent falls back to itself.
      return ref.Node->Parent() != nullptr ? ref.Node->Parent() : ref.Node;
    case TXmlCellKind::ckAttribute: {
      if (!flatActive) return ref.Node;
      Node* element = KeyValueElementOf(ref.Node, header);
      return element != nullptr ? element : ref.Node;
    }
    case TXmlCellKind::ckText:
    case TXmlCellKind::ckComment:
    case TXmlCellKind::ckCData:
    case TXmlCellKind::ckProcessingInstruction:
      return ref.Node;
  }
  // Reached only for a kind outside the listed enumerators.
  return nullptr;
}

void ClearCloneValues(Node* node) {
  // A walk with an explicit stack: a copied row may be nested arbitrarily deep.
  std::vector<Node*> pending;
  // A null root leaves the walk with nothing to do.
  if (node != nullptr) pending.push_back(node);
  while (!pending.empty()) {
    Node* current = pending.back();
    pending.pop_back();
    switch (current->Type()) {
      case NodeType::Element:
        // Attributes are emptied in place rather than pushed; child order does not matter because
        // each node is emptied on its own.
        for (std::size_t i = 0; i < current->AttributeCount(); ++i) current->AttributeAt(i)->SetValue(u"");
        for (Node* child = current->FirstChild(); child != nullptr; child = child->NextSibling()) {
          pending.push_back(child);
        }
        break;
      case NodeType::Attribute:
      case NodeType::Text:
      case NodeType::CData:
      case NodeType::ProcessingInstruction:  // keeps its target
      case NodeType::Comment:
        current->SetValue(u"");
        break;
      // Other node types, such as the document, are left unchanged.
      default:
        break;
    }
  }
}

}  // namespace quorin
