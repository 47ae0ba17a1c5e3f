/*
 * Each edit first builds the new text aside (a TTextEdit or a separate string), then changes the
 * DOM, and only then replaces `source`. Because the DOM step comes between, a DOM refusal discards
 * the prepared text and leaves `source` untouched.
 */
#include "viewer/core/EditDocument.h"

#include "viewer/core/EditRules.h"

namespace quorin {

using xml::Node;
using xml::NodeType;

TValueCommit CommitValueInStep(std::u16string& source, const TXmlNodeSpans& spans, const TXmlCellRef& ref,
                               std::u16string_view value) {
  if (ref.Kind == TXmlCellKind::ckNone || ref.Node == nullptr) return TValueCommit::ReadOnly;
  // Comparing first means an unchanged value never reaches the text engine or the DOM.
  if (GetCellNodeValue(ref) == value) return TValueCommit::Unchanged;
  TTextEdit edit;
  if (!PrepareCellValueEdit(source, spans, ref, value, edit)) return TValueCommit::TextRefused;
  // The edit was prepared against `source` but is applied only once the node took the value; on
  // DomRefused it is simply dropped.
  if (!SetCellNodeValue(ref, value)) return TValueCommit::DomRefused;
  ApplyTextEdit(source, edit);
  return TValueCommit::Written;
}

TInsertOutcome InsertRowCopyInStep(std::u16string& source, const TXmlNodeSpans& spans, Node* row,
                                   Node*& clone) {
  clone = nullptr;
  // A detached row is refused before anything is copied.
  if (row == nullptr || row->Type() != NodeType::Element || row->Parent() == nullptr) {
    return TInsertOutcome::NotAnElementRow;
  }
  Node* parent = row->Parent();
  if (parent->Type() == NodeType::Document) return TInsertOutcome::DocumentElement;

  // The copy lives in the document's arena; left out of the tree it is simply never reached.
  Node* copy = row->OwnerDocument()->CloneNode(row);
  if (copy == nullptr) return TInsertOutcome::Refused;
  // The copy is emptied before it goes to the text engine, so text and DOM receive the same
  // emptied copy.
  ClearCloneValues(copy);
  std::u16string newSource;
  if (!InsertNodeTextAfter(source, spans, row, copy, newSource)) return TInsertOutcome::Refused;
  // If the DOM refuses, `newSource` is dropped and `source` keeps its old text.
  if (parent->InsertBefore(copy, row->NextSibling()) == nullptr) return TInsertOutcome::Refused;
  source = std::move(newSource);
  clone = copy;
  return TInsertOutcome::Inserted;
}

Node* RowDeletionParent(const Node* node) {
  if (node == nullptr || node->Type() == NodeType::Document) return nullptr;
  return node->Type() == NodeType::Attribute ? node->OwnerElement() : node->Parent();
}

void RemoveNodeFromDom(Node* node) {
  if (node == nullptr) return;
  if (node->Type() == NodeType::Attribute) {
    if (Node* owner = node->OwnerElement()) owner->RemoveAttribute(node->Name());
    return;
  }
  // A node without a parent is left as it is.
  if (Node* parent = node->Parent()) parent->RemoveChild(node);
}

bool DeleteNodeInStep(std::u16string& source, const TXmlNodeSpans& spans, Node* node) {
  // The same test as the row-deletion parent: the document and detached nodes are refused before
  // the text is touched.
  if (RowDeletionParent(node) == nullptr) return false;
  std::u16string newSource;
  if (!DeleteNodeText(source, spans, node, newSource)) return false;
  RemoveNodeFromDom(node);
  source = std::move(newSource);
  return true;
}

bool DeleteNodesInStep(std::u16string& source, const TXmlNodeSpans& spans, const TDOMNodeArray& nodes) {
  std::u16string newSource;
  // The text engine handles the whole batch at once, so if any node cannot leave the text, neither
  // the DOM nor `source` changes.
  if (!DeleteNodesText(source, spans, nodes, newSource)) return false;
  // RemoveNodeFromDom returns at once on null, so null entries pass through harmlessly.
  for (Node* node : nodes) RemoveNodeFromDom(node);
  source = std::move(newSource);
  return true;
}

}  // namespace quorin
