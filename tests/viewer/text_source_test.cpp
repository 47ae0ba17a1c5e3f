// The Text tab's source lookups: a node's stretch of text (by identity, else by type and XPath)
// and the serialised-text search that "Locate" falls back on.
#include "viewer/core/TextColoringSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "viewer/core/NodeHelpers.h"
#include "xml/Reader.h"
#include "xml/Utf.h"
#include "xmlsource/XmlSource.h"

namespace quorin {
namespace {

using xml::Node;
using xml::NodeType;

struct Opened {
  std::unique_ptr<xml::Document> doc;
  std::u16string source;
  TXmlSyntaxSpans syntax;
  TXmlNodeSpans nodes;

  explicit Opened(std::string_view utf8) {
    xml::ParseResult parsed = xml::ParseDocument(utf8);
    EXPECT_TRUE(parsed.document) << parsed.error;
    doc = std::move(parsed.document);
    source = xml::Utf8ToUtf16(utf8);
    BuildSourceSpans(source, doc.get(), syntax, nodes);
  }

  std::string Range(const Node* node) const {
    std::int32_t start = -1;
    std::int32_t end = -1;
    if (!FindNodeRangeInSpans(nodes, node, start, end)) {
      EXPECT_EQ(start, 0);
      EXPECT_EQ(end, 0);
      return "<none>";
    }
    return xml::Utf16ToUtf8(source.substr(start, end - start));
  }
};

Node* Child(const Node* node, int index) {
  Node* child = node->FirstChild();
  while (child != nullptr && index-- > 0) child = child->NextSibling();
  return child;
}

TEST(NodeSourceRange, ANodeWithASpanGivesItsOwnStretch) {
  const std::string text = "<?xml version='1.0'?>\n<r a='1'>\n  <b>x</b><!--c-->\n</r>\n";
  const Opened o(text);
  Node* r = o.doc->DocumentElement();
  EXPECT_EQ(o.Range(o.doc->Root()), text);  // the document covers the whole text
  EXPECT_EQ(o.Range(r), "<r a='1'>\n  <b>x</b><!--c-->\n</r>");
  EXPECT_EQ(o.Range(Child(r, 0)), "<b>x</b>");  // the blank text before it is no node
  EXPECT_EQ(o.Range(Child(r, 1)), "<!--c-->");
  EXPECT_EQ(o.Range(nullptr), "<none>");
}

TEST(NodeSourceRange, ANodeWithoutASpanTakesTheFirstOfTheSameTypeAndPath) {
  // The second text child holds an entity reference, so it has no span of its own; it shares the
  // path /r/text() with the first, whose stretch stands in for it.
  const Opened o("<!DOCTYPE r [<!ENTITY e 'zz'>]><r>first<b/>x&e;y</r>");
  Node* r = o.doc->DocumentElement();
  Node* second = Child(r, 2);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->Type(), NodeType::Text);
  std::int32_t start = 0;
  std::int32_t end = 0;
  ASSERT_FALSE(FindNodeSpan(o.nodes, second, start, end));
  EXPECT_EQ(o.Range(second), "first");
}

TEST(NodeSourceRange, NothingWhenNeitherIdentityNorPathMatches) {
  // The element made by the entity has no span, and no other node has its path.
  const Opened o("<!DOCTYPE r [<!ENTITY e '<k>z</k>'>]><r q='1'><m/>&e;</r>");
  Node* k = Child(o.doc->DocumentElement(), 1);
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(k->Name(), u"k");
  EXPECT_EQ(o.Range(k), "<none>");
  // An attribute has no span either; the element it belongs to is not taken for it.
  Node* q = o.doc->DocumentElement()->AttributeAt(0);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(o.Range(q), "<none>");
}

// The lookup in its plain form: the node's own span, else the first span whose node has the same
// type and the same path, the path built whole for every span.
const TXmlNodeSpan* PlainLookup(const TXmlNodeSpans& spans, const Node* node) {
  for (const TXmlNodeSpan& span : spans) {
    if (span.Node == node) return &span;
  }
  const std::u16string path = BuildNodeXPath(node);
  for (const TXmlNodeSpan& span : spans) {
    if (span.Node != nullptr && span.Node->Type() == node->Type() && BuildNodeXPath(span.Node) == path) return &span;
  }
  return nullptr;
}

std::vector<Node*> AllNodes(Node* root) {
  std::vector<Node*> nodes;
  std::vector<Node*> pending = {root};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    nodes.push_back(node);
    for (std::size_t i = 0; i < node->AttributeCount(); ++i) nodes.push_back(node->AttributeAt(i));
    for (Node* child = node->LastChild(); child != nullptr; child = child->PreviousSibling()) pending.push_back(child);
  }
  return nodes;
}

TEST(NodeSourceRange, ThePathRoadGivesThePlainAnswer) {
  // Every node of a second parse of the same text has no span of its own among the first parse's
  // spans, so each goes the path road; the entity documents also have such nodes in one parse.
  const char* const documents[] = {
      "<!DOCTYPE r [<!ENTITY e 'zz'>]><r><i>v</i><i>v</i><i>v</i><i>&e;</i></r>",
      "<!DOCTYPE r [<!ENTITY e '<k>z</k><k/>'>]><r><k/>&e;<k>q</k>t&e;u</r>",
      "<?xml version='1.0'?><?p a?><r a='1' b='2'><?p b?><!--x--><![CDATA[c]]>t<!--y--><s><s><s/></s></s></r>",
      "<a><b><c/><c/></b><b><c/><c>w</c></b><b/></a>",
  };
  for (const char* text : documents) {
    SCOPED_TRACE(text);
    const Opened first(text);
    const Opened second(text);
    for (const Opened* queried : {&first, &second}) {
      for (Node* node : AllNodes(queried->doc->Root())) {
        const TXmlNodeSpan* expected = PlainLookup(first.nodes, node);
        std::int32_t start = -1;
        std::int32_t end = -1;
        const bool found = FindNodeRangeInSpans(first.nodes, node, start, end);
        EXPECT_EQ(found, expected != nullptr) << xml::Utf16ToUtf8(BuildNodeXPath(node));
        EXPECT_EQ(start, expected != nullptr ? expected->StartPos : 0);
        EXPECT_EQ(end, expected != nullptr ? expected->EndPos : 0);
      }
    }
  }
}

TEST(LocateTextSearch, TheLastCreatedNodeHoldingTheTextWins) {
  const Opened o("<r><a>apple</a><b>apple pie</b><c>a&amp;b</c></r>");
  Node* r = o.doc->DocumentElement();
  // Tree items in the order they were created: the document element, then its children.
  const std::vector<Node*> items = {o.doc->Root(), r, Child(r, 0), Child(r, 1), Child(r, 2), nullptr};
  struct Case {
    std::u16string text;
    int count;
    int expected;
  } cases[] = {
      {u"apple", 6, 3},            // <b> holds it too and was created after <a>
      {u"apple", 3, 2},            // only the first three items are in use
      {u"</b><c>", 6, 1},          // only the document element and the document hold it
      {u"a&amp;b", 6, 4},          // the escaped form is what the serialisation holds
      {u"a&b", 6, -1},             // the value as shown is not
      {u"missing", 6, -1},
      {u"", 6, -1},
      {u"apple", 99, 3},           // a count beyond the array is cut to it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindLastNodeContaining(items, c.count, c.text), c.expected) << xml::Utf16ToUtf8(c.text);
  }
}

}  // namespace
}  // namespace quorin
