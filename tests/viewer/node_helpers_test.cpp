/*
 * Tests the node helpers the viewer uses to caption, read, locate and serialise DOM nodes. These
 * cover names per node type, text values, paths in the style of XPath, the XPathMatcher that tests
 * a node against a path, outer XML, skipping of blank text, tree captions, reveal chains and
 * same-sibling names. Documents are parsed from literal text, and Child walks raw child links, so
 * blank text and comments take up positions. The matcher test builds a path for every node of
 * several documents and requires the matcher to accept a node exactly when its built path equals
 * the pattern. A last test uses a document 100000 levels deep.
 */
#include "viewer/core/NodeHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xml/Reader.h"
#include "xml/Utf.h"

namespace quorin {
namespace {

using xml::Node;
using xml::NodeType;

// A parse failure is reported as a non-fatal test failure along with the parser's error. The
// returned pointer is then null, so callers that go on need an ASSERT on it first.
std::unique_ptr<xml::Document> Parse(std::string_view text) {
  xml::ParseResult result = xml::ParseDocument(text);
  EXPECT_TRUE(result.document) << result.error;
  return std::move(result.document);
}

// Converts to UTF-8 so that expectations can be plain string literals and failures print readably.
std::string U8(const std::u16string& text) { return xml::Utf16ToUtf8(text); }

// The child of `node` at `index` counting every child node.
Node* Child(const Node* node, int index) {
  Node* child = node->FirstChild();
  while (child != nullptr && index-- > 0) child = child->NextSibling();
  return child;
}

// Document, text, CDATA and comment nodes get # captions. The doctype, the processing instruction
// (by its target), the element and the attribute get their own names. Null gives the empty string.
TEST(NodeCaption, NamesEachNodeType) {
  auto doc = Parse("<!DOCTYPE root><?target some data?><root a=\"1\">text<![CDATA[c]]><!--note--></root>");
  Node* root = doc->DocumentElement();
  ASSERT_NE(root, nullptr);
  // The doctype and the processing instruction are children of the document node that come before
  // the document element, at positions 0 and 1.
  Node* doctype = Child(doc->Root(), 0);
  Node* pi = Child(doc->Root(), 1);
  struct Case {
    const Node* node;
    const char* caption;
  } cases[] = {
      {nullptr, ""},
      {doc->Root(), "#DOCUMENT"},
      {doctype, "root"},
      {pi, "target"},
      {root, "root"},
      {root->Attribute(u"a"), "a"},
      {Child(root, 0), "#TEXT"},
      {Child(root, 1), "#CDATA"},
      {Child(root, 2), "#COMMENT"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(GetNodeDisplayName(c.node)), c.caption);
}

// Leaf nodes give their own value: the attribute value, the text, the CDATA, the comment text, and
// the processing instruction's data without its target.
TEST(NodeTextValue, ValueForLeavesAndTextContentForOthers) {
  auto doc = Parse("<?pi data here?><r id=\"7\">one<b>two</b><![CDATA[three]]><!--four--></r>");
  Node* r = doc->DocumentElement();
  EXPECT_EQ(U8(GetNodeTextValue(nullptr)), "");
  EXPECT_EQ(U8(GetNodeTextValue(r->Attribute(u"id"))), "7");
  EXPECT_EQ(U8(GetNodeTextValue(Child(r, 0))), "one");
  EXPECT_EQ(U8(GetNodeTextValue(Child(r, 2))), "three");
  EXPECT_EQ(U8(GetNodeTextValue(Child(r, 3))), "four");
  EXPECT_EQ(U8(GetNodeTextValue(Child(doc->Root(), 0))), "data here");
  // Elements give their text content: text and CDATA of all descendants, comments left out.
  EXPECT_EQ(U8(GetNodeTextValue(r)), "onetwothree");
}

// A step gets [n] only when the parent has more than one child of the same kind and name, counted
// from 1 among those siblings. Text steps never get an index. Two comments give #comment[1] and
// #comment[2], while the single CDATA has none.
TEST(NodeXPath, IndexesOnlyRepeatedNamesOfOneType) {
  auto doc = Parse(
      "<catalog id=\"c\"><item/><other/><item><name>x</name>tail<br/>more</item><Item/>"
      "<!--a--><!--b--><![CDATA[d]]></catalog>");
  Node* catalog = doc->DocumentElement();
  // Child index 2 is the second item element, since other sits at index 1.
  Node* item2 = Child(catalog, 2);
  struct Case {
    const Node* node;
    const char* path;
  } cases[] = {
      {nullptr, ""},
      {doc->Root(), ""},
      {catalog, "/catalog"},
      {catalog->Attribute(u"id"), "/catalog/@id"},
      {Child(catalog, 0), "/catalog/item[1]"},
      {Child(catalog, 1), "/catalog/other"},
      {item2, "/catalog/item[2]"},
      {Child(catalog, 3), "/catalog/Item"},  // case counts apart
      {Child(item2, 0), "/catalog/item[2]/name"},
      {Child(Child(item2, 0), 0), "/catalog/item[2]/name/text()"},
      {Child(item2, 1), "/catalog/item[2]/text()"},  // several text children: never an index
      {Child(item2, 3), "/catalog/item[2]/text()"},
      {Child(catalog, 4), "/catalog/#comment[1]"},
      {Child(catalog, 5), "/catalog/#comment[2]"},
      {Child(catalog, 6), "/catalog/#cdata-section"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(BuildNodeXPath(c.node)), c.path) << c.path;
}

// A node that hangs under no document still gets a path. Its steps run up to its topmost ancestor
// and start with /, with nothing of the document element in front.
TEST(NodeXPath, DetachedNodesGiveOnlyTheirOwnSteps) {
  auto doc = Parse("<r/>");
  Node* loose = doc->CreateElement(u"loose");
  EXPECT_EQ(U8(BuildNodeXPath(loose)), "/loose");
  Node* inner = doc->CreateElement(u"inner");
  loose->AppendChild(inner);
  EXPECT_EQ(U8(BuildNodeXPath(inner)), "/loose/inner");
  Node* comment = doc->CreateComment(u"c");
  // The detached comment has no siblings, so it gets no index.
  EXPECT_EQ(U8(BuildNodeXPath(comment)), "/#comment");
}

// Every node of the document, attributes included, in document order.
std::vector<const Node*> AllNodes(const xml::Document& doc) {
  std::vector<const Node*> nodes;
  // Uses an explicit stack rather than recursion. Children are pushed in reverse so the first
  // child is popped next, which gives document order, with each node's attributes listed right
  // after it.
  std::vector<const Node*> pending = {doc.Root()};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    nodes.push_back(node);
    for (std::size_t i = 0; i < node->AttributeCount(); ++i) nodes.push_back(node->AttributeAt(i));
    std::vector<const Node*> children;
    for (const Node* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
      children.push_back(child);
    }
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return nodes;
}

// The builder is the reference. For every node and every path, Matches must agree with whether
// BuildNodeXPath gives that path. The document node builds the empty path, so the empty pattern
// matches it.
TEST(NodeXPath, TheMatcherAgreesWithTheBuiltPaths) {
  const char* const documents[] = {
      "<r><i>v</i><i>w</i><i/><j/><i>x<i>y</i></i></r>",
      "<?xml version='1.0'?><!DOCTYPE r><?p a?><r><?p b?><?q c?><?p d?>t<!--1--><b/>u<!--2--></r><!--3-->",
      "<a:r xmlns:a='u' a:k='1' k='2'><a:i/><i/><a:i><![CDATA[c]]><![CDATA[d]]>e</a:i></a:r>",
      "<d><d><d><d>deep</d></d><d/></d><d><d><d>deep</d></d></d></d>",
      "<r><i1/><i/><i11/><i/><i1/></r>",  // names that are prefixes of one another
  };
  // Extra patterns, many of them malformed: a leading zero, zero, an empty or unbalanced bracket,
  // relative paths and trailing text. 18446744073709551617 is 2^64 + 1, so an index reduced to 64
  // bits would read as 1 and match i[1]; the agreement check would catch that.
  const std::u16string otherPaths[] = {
      u"", u"/", u"/r", u"/r/i", u"/r/i[1]x", u"x/r/i[1]", u"text()", u"/r/i[01]", u"/r/i[0]", u"/r/i[]",
      u"/r/i1]", u"/r/i[4]", u"/r/i[99999999999999999999]", u"/r/i[18446744073709551617]", u"/r/@k"};
  for (const char* text : documents) {
    SCOPED_TRACE(text);
    auto doc = Parse(text);
    const std::vector<const Node*> nodes = AllNodes(*doc);
    std::vector<std::u16string> paths;
    for (const Node* node : nodes) paths.push_back(BuildNodeXPath(node));
    paths.insert(paths.end(), std::begin(otherPaths), std::end(otherPaths));
    for (const std::u16string& path : paths) {
      XPathMatcher matcher(path);  // one matcher for all nodes, as a lookup over the spans uses it
      for (const Node* node : nodes) {
        EXPECT_EQ(matcher.Matches(node), BuildNodeXPath(node) == path) << U8(path) << " / " << U8(BuildNodeXPath(node));
      }
      // Null matches only the empty pattern, just as BuildNodeXPath(nullptr) is empty.
      EXPECT_EQ(matcher.Matches(nullptr), path.empty());
    }
  }
}

// For a detached element the matcher uses only its own ancestors. So /r/loose matches the loose
// element attached inside r, but not the created one of the same name.
TEST(NodeXPath, TheMatcherTakesDetachedNodesAsTheirOwnSteps) {
  auto doc = Parse("<r><loose/></r>");
  Node* loose = doc->CreateElement(u"loose");
  Node* inner = doc->CreateElement(u"inner");
  loose->AppendChild(inner);
  EXPECT_TRUE(XPathMatcher(u"/loose/inner").Matches(inner));
  EXPECT_TRUE(XPathMatcher(u"/loose").Matches(loose));
  EXPECT_FALSE(XPathMatcher(u"/r/loose").Matches(loose));
  EXPECT_TRUE(XPathMatcher(u"/r/loose").Matches(Child(doc->DocumentElement(), 0)));
}

TEST(NodeOuterXml, SerialisesTheNodeOrTheWholeDocument) {
  auto doc = Parse("<!DOCTYPE r><r><item k=\"v\"><x>1 &amp; 2</x></item><!--c--></r>");
  // Null gives the empty string.
  EXPECT_EQ(GetNodeOuterXml(nullptr), u"");

  // The whole document parses back to the same shape.
  auto whole = Parse(U8(GetNodeOuterXml(doc->Root())));
  ASSERT_TRUE(whole);
  // Reparsing the whole serialised document gives the same element shape, checked through the path
  // of the first child of r.
  EXPECT_EQ(U8(BuildNodeXPath(Child(whole->DocumentElement(), 0))), "/r/item");

  // An element comes with its descendants and nothing of its siblings.
  std::string item = U8(GetNodeOuterXml(Child(doc->DocumentElement(), 0)));
  auto reparsed = Parse(item);
  ASSERT_TRUE(reparsed);
  EXPECT_EQ(U8(GetNodeDisplayName(reparsed->DocumentElement())), "item");
  // The text comes back as 1 & 2 after reparsing, so the ampersand was written out as an entity
  // that parses back.
  EXPECT_EQ(U8(GetNodeTextValue(reparsed->DocumentElement())), "1 & 2");
  EXPECT_EQ(item.find("<!--c-->"), std::string::npos);

  // A comment and the document type return normally with their own text.
  EXPECT_NE(U8(GetNodeOuterXml(Child(doc->DocumentElement(), 1))).find("c"), std::string::npos);
  // For the doctype, only that no exception is thrown is checked, not what text it gives.
  EXPECT_NO_THROW(GetNodeOuterXml(Child(doc->Root(), 0)));
}

// As the cases show, spaces, tab, CR, LF, U+0001 and the empty string count as blank text. U+00A0
// does not, and a CDATA node counts even when blank.
TEST(SignificantNodes, BlankTextIsSkipped) {
  auto doc = Parse("<r/>");
  Node* r = doc->DocumentElement();
  Node* blank1 = r->AppendChild(doc->CreateText(u" \t\r\n"));
  Node* cdata = r->AppendChild(doc->CreateCData(u"  "));
  Node* blank2 = r->AppendChild(doc->CreateText(u"\x01\x20"));
  Node* nbsp = r->AppendChild(doc->CreateText(u"\u00A0"));
  Node* blank3 = r->AppendChild(doc->CreateText(u""));

  EXPECT_FALSE(IsSignificantNode(nullptr));
  EXPECT_FALSE(IsSignificantNode(blank1));
  EXPECT_FALSE(IsSignificantNode(blank2));
  EXPECT_FALSE(IsSignificantNode(blank3));
  EXPECT_TRUE(IsSignificantNode(cdata));  // blank CDATA is still a node of its own
  EXPECT_TRUE(IsSignificantNode(nbsp));
  EXPECT_TRUE(IsSignificantNode(r));

  // blank1 is skipped, so the first significant child is cdata. After nbsp only the blank blank3
  // follows, so the next sibling is null.
  EXPECT_EQ(FirstSignificantChild(r), cdata);
  EXPECT_EQ(NextSignificantSibling(cdata), nbsp);
  EXPECT_EQ(NextSignificantSibling(nbsp), nullptr);
  // The next sibling can also be asked for starting from a blank node.
  EXPECT_EQ(NextSignificantSibling(blank1), cdata);
  EXPECT_EQ(FirstSignificantChild(nullptr), nullptr);
  EXPECT_EQ(NextSignificantSibling(nullptr), nullptr);

  Node* onlyBlank = doc->CreateElement(u"e");
  onlyBlank->AppendChild(doc->CreateText(u"   "));
  // An element whose only child is blank text has no significant child.
  EXPECT_EQ(FirstSignificantChild(onlyBlank), nullptr);
}

// The caption takes the version from the declaration, or 1.0 when there is none. The encoding
// comes from the argument: ISO-8859-1 in the declaration shows as UTF-8.
TEST(TreeCaption, DocumentShowsVersionAndDetectedEncoding) {
  auto plain = Parse("<r/>");
  EXPECT_EQ(U8(GetTreeItemCaption(plain->Root(), u"UTF-16LE")),
            "?xml version=\"1.0\" encoding=\"UTF-16LE\"?");
  auto v11 = Parse("<?xml version=\"1.1\" encoding=\"ISO-8859-1\"?><r/>");
  EXPECT_EQ(U8(GetTreeItemCaption(v11->Root(), u"UTF-8")), "?xml version=\"1.1\" encoding=\"UTF-8\"?");
  // An empty version stays an empty attribute value rather than being filled in.
  EXPECT_EQ(U8(BuildDocumentCaption(u"", u"ANSI")), "?xml version=\"\" encoding=\"ANSI\"?");
  // Any node other than the document node is captioned by its name.
  EXPECT_EQ(U8(GetTreeItemCaption(v11->DocumentElement(), u"UTF-8")), "r");
}

// The chain for the id attribute has four entries: the document node, a, b and c. The attribute is
// not in it, and its element c comes last.
TEST(RevealChain, RunsFromTheDocumentDownAndAttributesStandForTheirElement) {
  auto doc = Parse("<a><b><c id=\"1\"/></b></a>");
  Node* c = Child(Child(doc->DocumentElement(), 0), 0);
  std::vector<const Node*> chain = GetRevealChain(c->Attribute(u"id"));
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain[0], doc->Root());
  EXPECT_EQ(chain[3], c);
  EXPECT_TRUE(GetRevealChain(nullptr).empty());
  // Once removed from c, the attribute has no element left to reveal, so the chain is empty.
  Node* removed = c->Attribute(u"id");
  c->RemoveAttribute(u"id");
  EXPECT_TRUE(GetRevealChain(removed).empty());
}

// A name is given only for an element that has a parent. The document element counts, because its
// parent is the document node.
TEST(SameSiblings, OnlyElementsWithAParent) {
  auto doc = Parse("<r><item/>text<!--c--></r>");
  Node* r = doc->DocumentElement();
  EXPECT_EQ(GetSameSiblingName(Child(r, 0)).value_or(u"?"), u"item");
  EXPECT_EQ(GetSameSiblingName(r).value_or(u"?"), u"r");  // its parent is the document
  EXPECT_FALSE(GetSameSiblingName(Child(r, 1)));
  EXPECT_FALSE(GetSameSiblingName(Child(r, 2)));
  EXPECT_FALSE(GetSameSiblingName(nullptr));
  EXPECT_FALSE(GetSameSiblingName(doc->Root()));
  EXPECT_FALSE(GetSameSiblingName(doc->CreateElement(u"loose")));
}

// A text leaf inside 100000 nested d elements. A helper that recursed once per level would need
// that many stack frames.
TEST(DeepDocument, HelpersWalkWithoutRecursion) {
  constexpr int kDepth = 100000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "<d>";
  text += "leaf";
  for (int i = 0; i < kDepth; ++i) text += "</d>";
  auto doc = Parse(text);
  ASSERT_TRUE(doc);
  Node* node = doc->DocumentElement();
  // The test walks down in a loop too, stopping at the innermost d, whose first child is the text
  // leaf.
  while (node->FirstChild() != nullptr && node->FirstChild()->Type() == NodeType::Element) {
    node = node->FirstChild();
  }
  Node* leaf = node->FirstChild();
  // The path is /d once per level plus /text(), which is 7 code units: 2 * 100000 + 7 = 200007.
  EXPECT_EQ(BuildNodeXPath(leaf).size(), std::u16string(u"/d").size() * kDepth + 7);
  // The chain holds the document node, the 100000 d elements and the leaf, making 100002 entries.
  EXPECT_EQ(GetRevealChain(leaf).size(), static_cast<std::size_t>(kDepth + 2));
  EXPECT_EQ(U8(GetNodeTextValue(doc->DocumentElement())), "leaf");
  EXPECT_FALSE(GetNodeOuterXml(doc->DocumentElement()).empty());
}

}  // namespace
}  // namespace quorin
