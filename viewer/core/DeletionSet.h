// The set of nodes a column deletion removes, kept minimal while the column's cells are added.
#pragma once

#include <cstddef>
#include <unordered_set>

#include "xml/Dom.h"
#include "xmlsource/XmlLossless.h"

namespace quorin {

// No member is another member or lies below one (an attribute lies below its owner element);
// members keep the order they came in. Adding a node costs its depth, not the set's size, so a
// column of a million rows is collected at once.
class TDeletionSet {
 public:
  // Adds `node` unless a member is it or lies above it; members lying below it leave the set.
  // Null and the document are never added.
  void AddUniqueAncestor(xml::Node* node);

  const TDOMNodeArray& Members() const { return members_; }
  std::size_t Count() const { return members_.size(); }

 private:
  bool IsCovered(const xml::Node* node) const;
  void RemoveMembersBelow(const xml::Node* node);
  void NoteAncestorsOf(const xml::Node* node);

  TDOMNodeArray members_;
  std::unordered_set<const xml::Node*> memberSet_;
  // Every node that lies above a member or once did. Only such a node can cover members, so the
  // members are searched only when one of these is added.
  std::unordered_set<const xml::Node*> aboveMembers_;
};

}  // namespace quorin
