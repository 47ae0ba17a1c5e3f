// Helpers of the source text engine tests: open an inline document as source text, DOM and spans,
// find nodes in it, and compare trees the way the reader builds them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/Dom.h"
#include "xml/Reader.h"
#include "xml/Utf.h"
#include "tests/xmlsource/TreeOutline.h"
#include "xmlsource/XmlSource.h"

namespace quorin::test {

inline std::u16string U(std::string_view utf8) { return xml::Utf8ToUtf16(utf8); }
inline std::string A(std::u16string_view utf16) { return xml::Utf16ToUtf8(utf16); }

struct Opened {
  std::unique_ptr<xml::Document> doc;
  std::u16string text;
  TXmlSyntaxSpans syntax;
  TXmlNodeSpans nodes;

  void Rebuild() { BuildSourceSpans(text, doc.get(), syntax, nodes); }
};

// Parses `utf8` (which must be well-formed) and builds its spans.
inline Opened Open(std::string_view utf8) {
  Opened o;
  xml::ParseResult parsed = xml::ParseDocument(utf8);
  EXPECT_NE(parsed.document, nullptr) << parsed.error << " in " << utf8;
  o.doc = std::move(parsed.document);
  o.text = U(utf8);
  o.Rebuild();
  return o;
}

// Every node of the tree in document order (attributes excluded), without recursion.
inline std::vector<xml::Node*> AllNodes(xml::Node* root) {
  std::vector<xml::Node*> out;
  std::vector<xml::Node*> stack;
  for (xml::Node* c = root->LastChild(); c != nullptr; c = c->PreviousSibling()) stack.push_back(c);
  while (!stack.empty()) {
    xml::Node* n = stack.back();
    stack.pop_back();
    out.push_back(n);
    for (xml::Node* c = n->LastChild(); c != nullptr; c = c->PreviousSibling()) stack.push_back(c);
  }
  return out;
}

// The index-th node (0-based, document order) of the given type and, when given, name.
inline xml::Node* Find(const Opened& o, xml::NodeType type, std::u16string_view name = {},
                       int index = 0) {
  for (xml::Node* n : AllNodes(o.doc->Root()))
    if (n->Type() == type && (name.empty() || n->Name() == name) && index-- == 0) return n;
  return nullptr;
}
inline xml::Node* Element(const Opened& o, std::string_view name, int index = 0) {
  return Find(o, xml::NodeType::Element, U(name), index);
}
inline xml::Node* TextNode(const Opened& o, int index = 0) { return Find(o, xml::NodeType::Text, {}, index); }

// The source text a node's span covers, or "<none>".
inline std::string SpanText(const Opened& o, const xml::Node* node) {
  std::int32_t s = 0;
  std::int32_t e = 0;
  if (!FindNodeSpan(o.nodes, node, s, e)) return "<none>";
  return A(std::u16string_view(o.text).substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s)));
}

}  // namespace quorin::test
