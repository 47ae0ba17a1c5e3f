// The source text of a UTF-16 file keeps its unpaired surrogates, where the reader was given U+FFFD
// for each: every node is still found in the text, and edits rewrite only their own characters.
#include <gtest/gtest.h>

#include "tests/xmlsource/support.h"
#include "xmlsource/XmlLossless.h"

namespace quorin::test {
namespace {

using xml::NodeType;

// A document with unpaired surrogates in every place a node's name or value is compared with the
// text: element and attribute names, attribute values, text, comments, CDATA and a target.
const std::u16string kSource =
    u"<r>\n"
    u"  <i\xD800 a='1' b\xDC00='x\xDBFF'>t\xDC00<!--c\xD800--></i\xD800>\n"
    u"  <i\xD800 a='2' b\xDC00='y'><![CDATA[\xDFFF]]><?p\xD800 d\xD800?>\xD83D\xDE00 \xDE00\xD83D</i\xD800>\n"
    u"</r>";

// The DOM parsed from what the reader is given, the text as the file holds it.
Opened OpenSource(const std::u16string& source) {
  Opened o;
  xml::ParseResult parsed = xml::ParseDocument(A(source));
  EXPECT_NE(parsed.document, nullptr) << parsed.error;
  o.doc = std::move(parsed.document);
  o.text = source;
  o.Rebuild();
  return o;
}

std::u16string Replaced(const Opened& o, const TXmlCellRef& ref, std::u16string_view value) {
  std::u16string out;
  if (!ReplaceCellValueText(o.text, o.nodes, ref, value, out)) return u"<refused>";
  return out;
}

TEST(UnpairedSurrogates, EveryNodeIsFoundWhereTheReadersTextWouldPutIt) {
  const Opened kept = OpenSource(kSource);
  const Opened read = Open(A(kSource));  // the same document, U+FFFD in the text too
  ASSERT_EQ(kept.nodes.size(), read.nodes.size());
  const std::vector<xml::Node*> keptNodes = AllNodes(kept.doc->Root());
  const std::vector<xml::Node*> readNodes = AllNodes(read.doc->Root());
  ASSERT_EQ(keptNodes.size(), readNodes.size());
  for (std::size_t i = 0; i < keptNodes.size(); ++i) {
    SCOPED_TRACE(i);
    std::int32_t keptStart = 0, keptEnd = 0, readStart = 0, readEnd = 0;
    EXPECT_TRUE(FindNodeSpan(kept.nodes, keptNodes[i], keptStart, keptEnd));
    EXPECT_TRUE(FindNodeSpan(read.nodes, readNodes[i], readStart, readEnd));
    EXPECT_EQ(keptStart, readStart);
    EXPECT_EQ(keptEnd, readEnd);
  }
}

TEST(UnpairedSurrogates, EditsRewriteOnlyTheirOwnCharacters) {
  const Opened o = OpenSource(kSource);
  xml::Node* first = Element(o, "i\xEF\xBF\xBD");
  xml::Node* second = Element(o, "i\xEF\xBF\xBD", 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto replacedIn = [](std::u16string text, std::u16string_view from, std::u16string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::u16string::npos);
    return text.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    TXmlCellRef ref;
    std::u16string value;
    std::u16string expected;
  };
  const Case cases[] = {
      {"an attribute beside one with an unpaired name", MakeCellRef(first->Attribute(u"a")), u"9",
       replacedIn(kSource, u"a='1'", u"a='9'")},
      {"an attribute with an unpaired name", MakeCellRef(first->Attribute(u"b\xFFFD")), u"z",
       replacedIn(kSource, u"b\xDC00='x\xDBFF'", u"b\xDC00='z'")},
      {"the text holding the surrogate", MakeCellRef(first->FirstChild()), u"u",
       replacedIn(kSource, u">t\xDC00<", u">u<")},
      {"a comment", MakeCellRef(first->LastChild()), u"k", replacedIn(kSource, u"<!--c\xD800-->", u"<!--k-->")},
      {"a CDATA section", MakeCellRef(second->FirstChild()), u"q",
       replacedIn(kSource, u"<![CDATA[\xDFFF]]>", u"<![CDATA[q]]>")},
      {"a processing instruction with an unpaired target",
       MakeCellRef(second->FirstChild()->NextSibling()), u"e",
       replacedIn(kSource, u"<?p\xD800 d\xD800?>", u"<?p\xD800 e?>")},
      {"text beside a pair and reversed halves", MakeCellRef(second->LastChild()), u"v",
       replacedIn(kSource, u"\xD83D\xDE00 \xDE00\xD83D", u"v")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.ref.Node, nullptr);
    EXPECT_TRUE(Replaced(o, c.ref, c.value) == c.expected);
  }
}

TEST(UnpairedSurrogates, NoEditJoinsTwoOfThemIntoAPair) {
  // Without the element between them the two would read as one character, not as two U+FFFD.
  const Opened o = OpenSource(u"<r>a\xD800<b/>\xDC00" u"c<d/>\xDC00<e/>\xD800</r>");
  std::u16string out;
  EXPECT_FALSE(DeleteNodeText(o.text, o.nodes, Element(o, "b"), out));
  EXPECT_FALSE(DeleteNodesText(o.text, o.nodes, {Element(o, "d"), Element(o, "b")}, out));
  // A low one before a high one makes no pair.
  ASSERT_TRUE(DeleteNodeText(o.text, o.nodes, Element(o, "e"), out));
  EXPECT_TRUE(out == u"<r>a\xD800<b/>\xDC00" u"c<d/>\xDC00\xD800</r>");
}

TEST(UnpairedSurrogates, APairIsNoStandInForTheReplacement) {
  // The DOM holds U+FFFD twice where the text holds a pair: that text is not the node's.
  Opened o;
  o.doc = xml::ParseDocument("<r>\xEF\xBF\xBD\xEF\xBF\xBD</r>").document;
  ASSERT_NE(o.doc, nullptr);
  o.text = u"<r>\xD83D\xDE00</r>";
  o.Rebuild();
  EXPECT_EQ(SpanText(o, TextNode(o)), "<none>");
  EXPECT_TRUE(Replaced(o, MakeCellRef(TextNode(o)), u"x") == u"<refused>");
}

}  // namespace
}  // namespace quorin::test
