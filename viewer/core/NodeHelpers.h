// Small routines over DOM nodes that the whole viewer shares: captions, text values, XPath
// expressions, serialised XML and the walk over significant children. A missing node (null) is
// allowed everywhere. Nothing here recurses on the document's depth.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/Dom.h"

namespace quorin {

// "#TEXT", "#CDATA", "#COMMENT", "#DOCUMENT" for those types; the DOM name for every other node.
std::u16string GetNodeDisplayName(const xml::Node* node);

// The value of attributes, text, CDATA and comments; the text content of every other node.
std::u16string GetNodeTextValue(const xml::Node* node);

// An absolute path such as /catalog/item[2]/@id; empty for the document and for null.
std::u16string BuildNodeXPath(const xml::Node* node);

// Tells for node after node whether its XPath is a given one, with the answer BuildNodeXPath would
// give, but without building each path whole: a node's steps are matched against the path from its
// end, so most nodes fail at their first step, and a step's index is checked against the list of
// the parent's children of that type and name, made once per parent. Asking for every child of a
// parent in turn is thus linear, where building each child's path counts all of its siblings
// again. The nodes must not change while the matcher lives.
class XPathMatcher {
 public:
  explicit XPathMatcher(std::u16string path) : path_(std::move(path)) {}
  bool Matches(const xml::Node* node);

 private:
  struct SiblingKey {
    xml::NodeType type;
    std::u16string_view name;
    bool operator==(const SiblingKey&) const = default;
  };
  struct SiblingKeyHash {
    std::size_t operator()(const SiblingKey& key) const;
  };
  using SiblingGroups = std::unordered_map<SiblingKey, std::vector<const xml::Node*>, SiblingKeyHash>;

  // Matches the step of a node that is neither an attribute nor text at the end of the first
  // `unmatched` characters of the path, and takes it off them.
  bool MatchNamedStep(const xml::Node& node, std::size_t& unmatched);
  // The children of the node's parent with its type and name, in document order.
  const std::vector<const xml::Node*>& SameNamedSiblings(const xml::Node& node);

  std::u16string path_;
  std::unordered_map<const xml::Node*, SiblingGroups> groups_;  // by parent
};

// The node (the whole document for a document node) serialised by the XML writer.
std::u16string GetNodeOuterXml(const xml::Node* node);

// Every node except a text node holding nothing above U+0020 (and null).
bool IsSignificantNode(const xml::Node* node);
xml::Node* FirstSignificantChild(const xml::Node* node);
xml::Node* NextSignificantSibling(const xml::Node* node);

// The tree item caption of a node. The document shows its version and the encoding the file was
// read in: ?xml version="1.0" encoding="UTF-8"?
std::u16string BuildDocumentCaption(std::u16string_view version, std::u16string_view encoding);
std::u16string GetTreeItemCaption(const xml::Node* node, std::u16string_view encoding);

// The nodes to reveal in the tree for `node`, from the document down to the node itself (an
// attribute stands for its owner element). Empty for null or an attribute without an element.
std::vector<const xml::Node*> GetRevealChain(const xml::Node* node);

// The element name that "Show same siblings" keeps: the node must be an element with a parent.
std::optional<std::u16string> GetSameSiblingName(const xml::Node* node);

}  // namespace quorin
