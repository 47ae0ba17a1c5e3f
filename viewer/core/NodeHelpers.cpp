/*
 * Derives what the viewer shows and looks up for XML nodes: display names, text values, outer XML,
 * tree captions, the ancestors to reveal, and XPath-like paths. BuildNodeXPath writes a path of
 * named steps, with a 1-based index only among several same-named siblings. XPathMatcher::Matches
 * checks a node against one such path by walking the same steps upwards and consuming the path
 * from its end. The matcher caches each parent's children grouped by type and name; the groups are
 * built at the first lookup of that parent and reused after.
 */
#include "viewer/core/NodeHelpers.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "xml/Utf.h"
#include "xml/Writer.h"

namespace quorin {
namespace {

using xml::Node;
using xml::NodeType;

// A do-while loop, so 0 still gives one digit, "0". Digits are prepended starting from the lowest.
std::u16string DecimalText(std::size_t value) {
  std::u16string text;
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return text;
}

bool IsBlankText(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0x20; });
}

// The step of a node that is neither an attribute nor text: its name, with its position among the
// parent's children of the same type and name when there are several of them.
std::u16string NamedStep(const Node& node) {
  std::u16string step = u"/";
  step += node.Name();
  const Node* parent = node.Parent();
  if (parent == nullptr) return step;
  // Example: the second of three item siblings gives "/item[2]", and an only child gives "/item".
  // Positions count from 1 in document order.
  std::size_t count = 0;
  std::size_t index = 0;
  for (const Node* child = parent->FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->Type() != node.Type() || child->Name() != node.Name()) continue;
    ++count;
    if (child == &node) index = count;
  }
  if (count >= 2) {
    step += u'[';
    step += DecimalText(index);
    step += u']';
  }
  return step;
}

// Whether the first `end` characters of `text` end with `suffix`.
bool EndsWithAt(std::u16string_view text, std::size_t end, std::u16string_view suffix) {
  // The length check keeps end - suffix.size() from wrapping below zero.
  return suffix.size() <= end && text.substr(end - suffix.size(), suffix.size()) == suffix;
}

}  // namespace

std::u16string GetNodeDisplayName(const Node* node) {
  if (node == nullptr) return {};
  switch (node->Type()) {
    case NodeType::Text: return u"#TEXT";
    case NodeType::CData: return u"#CDATA";
    case NodeType::Comment: return u"#COMMENT";
    case NodeType::Document: return u"#DOCUMENT";
    default: return std::u16string(node->Name());
  }
}

std::u16string GetNodeTextValue(const Node* node) {
  if (node == nullptr) return {};
  switch (node->Type()) {
    case NodeType::Attribute:
    case NodeType::Text:
    case NodeType::CData:
    case NodeType::Comment: return std::u16string(node->Value());
    // Elements, the document and every other type give their text content rather than a value of
    // their own.
    default: return node->TextContent();
  }
}

std::u16string BuildNodeXPath(const Node* node) {
  // Steps are collected from the node upwards and joined in reverse, so a deep node costs one
  // pass over its ancestors.
  std::vector<std::u16string> steps;
  // The document node adds no step, so paths begin at the document element. An attribute climbs
  // through its owner element, and text steps carry no index.
  while (node != nullptr && node->Type() != NodeType::Document) {
    if (node->Type() == NodeType::Attribute) {
      steps.push_back(u"/@" + std::u16string(node->Name()));
      node = node->OwnerElement();
    } else if (node->Type() == NodeType::Text) {
      steps.emplace_back(u"/text()");
      node = node->Parent();
    } else {
      steps.push_back(NamedStep(*node));
      node = node->Parent();
    }
  }
  std::u16string path;
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) path += *step;
  return path;
}

std::size_t XPathMatcher::SiblingKeyHash::operator()(const SiblingKey& key) const {
  // Mixes the node type into the name's hash, since the groups are keyed by both.
  return std::hash<std::u16string_view>()(key.name) * 31 + static_cast<std::size_t>(key.type);
}

bool XPathMatcher::Matches(const Node* node) {
  // The same walk as BuildNodeXPath; each step must end the part of the path not yet matched.
  std::size_t unmatched = path_.size();
  // Example: against "/root/item[2]/@id", the id attribute of the second item consumes "/@id", the
  // item consumes "[2]" and "/item", and root consumes "/root", leaving 0.
  while (node != nullptr && node->Type() != NodeType::Document) {
    if (node->Type() == NodeType::Attribute) {
      const std::u16string_view name = node->Name();
      // Each check passes only when the suffix fits, so the subtraction after it cannot wrap.
      if (!EndsWithAt(path_, unmatched, name) || !EndsWithAt(path_, unmatched - name.size(), u"/@")) return false;
      unmatched -= name.size() + 2;
      node = node->OwnerElement();
    } else if (node->Type() == NodeType::Text) {
      constexpr std::u16string_view kTextStep = u"/text()";
      if (!EndsWithAt(path_, unmatched, kTextStep)) return false;
      unmatched -= kTextStep.size();
      node = node->Parent();
    } else {
      if (!MatchNamedStep(*node, unmatched)) return false;
      node = node->Parent();
    }
  }
  // Leftover text means the path names more ancestors than the node has.
  return unmatched == 0;
}

bool XPathMatcher::MatchNamedStep(const Node& node, std::size_t& unmatched) {
  std::size_t end = unmatched;
  if (node.Parent() != nullptr) {
    const std::vector<const Node*>& same = SameNamedSiblings(node);
    if (same.size() >= 2) {
      // "[index]": the digits are those of the node's position among `same`, without a leading zero.
      if (end == 0 || path_[end - 1] != u']') return false;
      const std::size_t digitsEnd = end - 1;
      std::size_t digitsStart = digitsEnd;
      while (digitsStart > 0 && path_[digitsStart - 1] >= u'0' && path_[digitsStart - 1] <= u'9') --digitsStart;
      // Allowing at most 18 digits keeps the index within uint64 while it is read. Rejecting a
      // leading zero makes the index at least 1, so index - 1 below is in range.
      if (digitsStart == digitsEnd || digitsEnd - digitsStart > 18 || path_[digitsStart] == u'0') return false;
      if (digitsStart == 0 || path_[digitsStart - 1] != u'[') return false;
      std::uint64_t index = 0;
      for (std::size_t i = digitsStart; i < digitsEnd; ++i) index = index * 10 + static_cast<unsigned>(path_[i] - u'0');
      // The digits must name this very node, so "[1]" on the second of two same-named siblings
      // fails.
      if (index > same.size() || same[index - 1] != &node) return false;
      end = digitsStart - 1;
    }
  }
  const std::u16string_view name = node.Name();
  if (!EndsWithAt(path_, end, name) || !EndsWithAt(path_, end - name.size(), u"/")) return false;
  // The step's "/" is consumed together with the name, leaving the path up to the parent's step.
  unmatched = end - name.size() - 1;
  return true;
}

const std::vector<const Node*>& XPathMatcher::SameNamedSiblings(const Node& node) {
  const Node* parent = node.Parent();
  // operator[] creates an empty entry on the first lookup. The groups are filled once per parent
  // from all its children in document order, so a group's order is the position that the index in
  // the path counts.
  SiblingGroups& groups = groups_[parent];
  if (groups.empty()) {
    for (const Node* child = parent->FirstChild(); child != nullptr; child = child->NextSibling()) {
      groups[SiblingKey{child->Type(), child->Name()}].push_back(child);
    }
  }
  return groups[SiblingKey{node.Type(), node.Name()}];
}

std::u16string GetNodeOuterXml(const Node* node) {
  if (node == nullptr) return {};
  // The writer serialises a node with its descendants directly; copying the node into a document of
  // its own first would only double the memory of a large subtree. A document type node serialises
  // as its declaration.
  return xml::Utf8ToUtf16(xml::SerializeNode(*node));
}

// Only text nodes made of characters up to U+0020 are insignificant; blank CDATA and comments
// still count.
bool IsSignificantNode(const Node* node) {
  if (node == nullptr) return false;
  return node->Type() != NodeType::Text || !IsBlankText(node->Value());
}

Node* FirstSignificantChild(const Node* node) {
  if (node == nullptr) return nullptr;
  Node* child = node->FirstChild();
  while (child != nullptr && !IsSignificantNode(child)) child = child->NextSibling();
  return child;
}

Node* NextSignificantSibling(const Node* node) {
  if (node == nullptr) return nullptr;
  Node* sibling = node->NextSibling();
  while (sibling != nullptr && !IsSignificantNode(sibling)) sibling = sibling->NextSibling();
  return sibling;
}

std::u16string BuildDocumentCaption(std::u16string_view version, std::u16string_view encoding) {
  std::u16string caption = u"?xml version=\"";
  caption += version;
  caption += u"\" encoding=\"";
  caption += encoding;
  caption += u"\"?";
  return caption;
}

std::u16string GetTreeItemCaption(const Node* node, std::u16string_view encoding) {
  if (node != nullptr && node->Type() == NodeType::Document) {
    const xml::Document* document = node->OwnerDocument();
    // A node without an owner document gives an empty version in the caption.
    return BuildDocumentCaption(document ? document->Version() : std::u16string_view(), encoding);
  }
  return GetNodeDisplayName(node);
}

std::vector<const Node*> GetRevealChain(const Node* node) {
  std::vector<const Node*> chain;
  // For an attribute the chain ends at its owner element. After the reverse, the root comes first.
  if (node != nullptr && node->Type() == NodeType::Attribute) node = node->OwnerElement();
  for (; node != nullptr; node = node->Parent()) chain.push_back(node);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

std::optional<std::u16string> GetSameSiblingName(const Node* node) {
  // Only an element with a parent yields its name; every other node gives nothing.
  if (node == nullptr || node->Parent() == nullptr || node->Type() != NodeType::Element) {
    return std::nullopt;
  }
  return std::u16string(node->Name());
}

}  // namespace quorin
