#include "viewer/core/DeletionSet.h"

#include <algorithm>

#include "viewer/core/EditRules.h"

namespace quorin {

using xml::Node;
using xml::NodeType;

namespace {

// The next node above: an attribute's owner element, any other node's parent.
const Node* Above(const Node* node) {
  return node->Type() == NodeType::Attribute ? node->OwnerElement() : node->Parent();
}

}  // namespace

void TDeletionSet::AddUniqueAncestor(Node* node) {
  if (node == nullptr || node->Type() == NodeType::Document) return;
  if (IsCovered(node)) return;
  RemoveMembersBelow(node);
  members_.push_back(node);
  memberSet_.insert(node);
  NoteAncestorsOf(node);
}

bool TDeletionSet::IsCovered(const Node* node) const {
  for (const Node* current = node; current != nullptr; current = Above(current)) {
    if (memberSet_.count(current) != 0) return true;
  }
  return false;
}

void TDeletionSet::RemoveMembersBelow(const Node* node) {
  if (aboveMembers_.count(node) == 0) return;  // nothing was ever added below it
  const auto below = [this, node](const Node* member) {
    if (!IsAncestorOrSelf(node, member)) return false;
    memberSet_.erase(member);
    return true;
  };
  members_.erase(std::remove_if(members_.begin(), members_.end(), below), members_.end());
}

void TDeletionSet::NoteAncestorsOf(const Node* node) {
  // A node already noted has had all of its own ancestors noted with it.
  for (const Node* current = Above(node); current != nullptr; current = Above(current)) {
    if (!aboveMembers_.insert(current).second) return;
  }
}

}  // namespace quorin
