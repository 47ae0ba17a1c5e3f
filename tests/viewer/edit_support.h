// Helpers of the edit tests: an inline document as source text, DOM and node spans, and the check
// that an edited text and its edited DOM still describe the same document.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/Dom.h"
#include "xml/Reader.h"
#include "xml/Utf.h"
#include "xml/Writer.h"
#include "xmlsource/XmlSource.h"

namespace quorin::edittest {

inline std::u16string U(std::string_view utf8) { return xml::Utf8ToUtf16(utf8); }
inline std::string A(std::u16string_view utf16) { return xml::Utf16ToUtf8(utf16); }

struct Doc {
  std::unique_ptr<xml::Document> dom;
  std::u16string text;
  TXmlSyntaxSpans syntax;
  TXmlNodeSpans spans;

  void Rebuild() { BuildSourceSpans(text, dom.get(), syntax, spans); }
  xml::Node* Root() const { return dom->DocumentElement(); }
};

inline Doc Open(std::string_view utf8) {
  Doc d;
  xml::ParseResult parsed = xml::ParseDocument(utf8);
  EXPECT_NE(parsed.document, nullptr) << parsed.error << " in " << utf8;
  d.dom = std::move(parsed.document);
  d.text = U(utf8);
  d.Rebuild();
  return d;
}

// Every node in document order with its type, name, value and attributes, one line each. A text
// node without a value is left out: the reader makes none, but an emptied copy holds some.
inline std::string Outline(const xml::Node* root) {
  std::string out;
  std::vector<std::pair<const xml::Node*, int>> stack{{root, 0}};
  while (!stack.empty()) {
    auto [n, depth] = stack.back();
    stack.pop_back();
    if (n->Type() == xml::NodeType::Text && n->Value().empty()) continue;
    out += std::string(depth, ' ') + std::to_string(n->TypeNumber()) + " " + A(n->Name()) + "=" + A(n->Value());
    for (std::size_t i = 0; i < n->AttributeCount(); ++i) {
      out += " @" + A(n->AttributeAt(i)->Name()) + "=" + A(n->AttributeAt(i)->Value());
    }
    out += "\n";
    std::vector<const xml::Node*> children;
    for (const xml::Node* c = n->FirstChild(); c != nullptr; c = c->NextSibling()) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, depth + 1});
  }
  return out;
}

// The text parses, and to a tree equal to the edited DOM.
inline void ExpectTextMatchesDom(const Doc& d) {
  xml::ParseResult reparsed = xml::ParseDocument(A(d.text));
  ASSERT_NE(reparsed.document, nullptr) << reparsed.error << " in " << A(d.text);
  EXPECT_EQ(Outline(reparsed.document->Root()), Outline(d.dom->Root())) << A(d.text);
}

// The index-th element (document order) of that name, or null.
inline xml::Node* Element(const Doc& d, std::u16string_view name, int index = 0) {
  std::vector<xml::Node*> stack{d.dom->Root()};
  while (!stack.empty()) {
    xml::Node* n = stack.back();
    stack.pop_back();
    if (n->Type() == xml::NodeType::Element && n->Name() == name && index-- == 0) return n;
    std::vector<xml::Node*> children;
    for (xml::Node* c = n->FirstChild(); c != nullptr; c = c->NextSibling()) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

}  // namespace quorin::edittest
