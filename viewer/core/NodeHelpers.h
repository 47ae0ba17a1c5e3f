// Small routines over DOM nodes that the whole viewer shares: captions, text values, XPath
// expressions, serialised XML and the walk over significant children. A missing node (null) is
// allowed everywhere. Nothing here recurses on the document's depth.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/Dom.h"

namespace quorin {

// "#TEXT", "#CDATA", "#COMMENT", "#DOCUMENT" for those types; the DOM name for every other node.
std::u16string GetNodeDisplayName(const xml::Node* node);

// The value of attributes, text, CDATA and comments; the text content of every other node.
std::u16string GetNodeTextValue(const xml::Node* node);

// An absolute path such as /catalog/item[2]/@id; empty for the document and for null.
std::u16string BuildNodeXPath(const xml::Node* node);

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
