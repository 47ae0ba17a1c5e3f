#include "xmlsource/XmlSource.h"

#include <tuple>

#include "tests/xmlsource/GeneratedDocument.h"
#include "tests/xmlsource/support.h"

namespace quorin::test {
namespace {

using K = TXmlSyntaxKind;
using xml::NodeType;

std::vector<std::tuple<int, int, K>> Syntax(const Opened& o) {
  std::vector<std::tuple<int, int, K>> out;
  for (const TXmlSyntaxSpan& s : o.syntax) out.emplace_back(s.StartPos, s.EndPos, s.Kind);
  return out;
}

// The built arrays keep their invariants for every input, well-formed or not.
void ExpectInvariants(std::u16string_view text, const TXmlSyntaxSpans& syntax, const TXmlNodeSpans& nodes) {
  const auto n = static_cast<std::int32_t>(text.size());
  std::int32_t lastStart = -1;
  std::int32_t lastEnd = 0;  // end of the last non-string span
  std::int32_t tagStart = -1;
  std::int32_t tagEnd = -1;
  for (const TXmlSyntaxSpan& s : syntax) {
    ASSERT_LT(s.StartPos, s.EndPos);
    ASSERT_LE(s.EndPos, n);
    ASSERT_GE(s.StartPos, lastStart);
    if (s.Kind == K::skString) {
      ASSERT_GE(s.StartPos, tagStart);
      ASSERT_LE(s.EndPos, tagEnd);
    } else {
      ASSERT_GE(s.StartPos, lastEnd);
      lastEnd = s.EndPos;
      tagStart = s.Kind == K::skTag ? s.StartPos : -1;
      tagEnd = s.Kind == K::skTag ? s.EndPos : -1;
    }
    lastStart = s.StartPos;
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    ASSERT_NE(nodes[i].Node, nullptr);
    ASSERT_LE(0, nodes[i].StartPos);
    ASSERT_LE(nodes[i].StartPos, nodes[i].EndPos);
    ASSERT_LE(nodes[i].EndPos, n);
    if (i > 1) {
      ASSERT_LT(nodes[i - 1].StartPos, nodes[i].StartPos);
    }
    for (std::size_t j = 0; j < i; ++j) ASSERT_NE(nodes[i].Node, nodes[j].Node);
  }
}

TEST(SourceSpans, EmptyTextHasTheDocumentSpanOnly) {
  xml::Document doc;
  TXmlSyntaxSpans syntax{{1, 2, K::skTag}};
  TXmlNodeSpans nodes;
  BuildSourceSpans(u"", &doc, syntax, nodes);
  EXPECT_TRUE(syntax.empty());
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].Node, doc.Root());
  EXPECT_EQ(nodes[0].EndPos, 0);
}

TEST(SourceSpans, ElementWithText) {
  Opened o = Open("<a>x</a>");
  EXPECT_EQ(Syntax(o), (std::vector<std::tuple<int, int, K>>{{0, 3, K::skTag}, {3, 4, K::skValue}, {4, 8, K::skTag}}));
  ASSERT_EQ(o.nodes.size(), 3u);
  EXPECT_EQ(o.nodes[0].Node, o.doc->Root());
  EXPECT_EQ(SpanText(o, Element(o, "a")), "<a>x</a>");
  EXPECT_EQ(o.nodes[2].Node, TextNode(o));
  EXPECT_EQ(o.nodes[2].StartPos, 3);
  EXPECT_EQ(o.nodes[2].EndPos, 4);
}

TEST(SourceSpans, AttributesGiveStringSpansInsideTheTag) {
  for (const char* source : {"<a b='1' c='2'/>", "<a b=\"1\" c=\"2\"/>"}) {
    Opened o = Open(source);
    EXPECT_EQ(Syntax(o), (std::vector<std::tuple<int, int, K>>{
                             {0, 16, K::skTag}, {5, 8, K::skString}, {11, 14, K::skString}}))
        << source;
    EXPECT_EQ(SpanText(o, Element(o, "a")), source);
  }
  // Nothing was pushed for the empty-element tag: the end tag that follows closes the outer one.
  Opened o = Open("<r><a b='x'/></r>");
  EXPECT_EQ(SpanText(o, Element(o, "r")), "<r><a b='x'/></r>");
  EXPECT_EQ(SpanText(o, Element(o, "a")), "<a b='x'/>");
}

TEST(SourceSpans, TextRunsTakeTheirBlanksAndBlankRunsGetNothing) {
  Opened o = Open("<r>\n  <a>\n  hello\n</a>\n</r>");
  EXPECT_EQ(SpanText(o, TextNode(o)), "\n  hello\n");
  int values = 0;
  for (const TXmlSyntaxSpan& s : o.syntax) values += s.Kind == K::skValue;
  EXPECT_EQ(values, 1);
  EXPECT_EQ(o.nodes.size(), 4u);  // document, r, a, text
}

TEST(SourceSpans, DeclarationsAndProcessingInstructions) {
  for (const char* source : {"<?xml version='1.0'?><a/>", "<?XML version='1.0'?><a/>"}) {
    Opened o{};
    o.text = U(source);
    xml::ParseResult parsed = xml::ParseDocument("<a/>");
    o.doc = std::move(parsed.document);
    o.Rebuild();
    EXPECT_EQ(Syntax(o)[0], std::make_tuple(0, 21, K::skTag));
    EXPECT_EQ(Syntax(o)[1], std::make_tuple(14, 19, K::skString));
    EXPECT_EQ(SpanText(o, Element(o, "a")), "<a/>") << "the declaration consumed no node";
  }
  Opened o = Open("<r><?page?><?page data?><?pager x?></r>");
  EXPECT_EQ(SpanText(o, Find(o, NodeType::ProcessingInstruction, u"page", 0)), "<?page?>");
  EXPECT_EQ(SpanText(o, Find(o, NodeType::ProcessingInstruction, u"page", 1)), "<?page data?>");
  EXPECT_EQ(SpanText(o, Find(o, NodeType::ProcessingInstruction, u"pager")), "<?pager x?>");
}

TEST(SourceSpans, CDataCommentsAndDocumentType) {
  Opened o = Open(
      "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r x CDATA '>'><!ENTITY e \"a>b\">]>"
      "<r><![CDATA[a<b]]><!-- a > b --><!---->x</r>");
  const std::size_t doctypeEnd = o.text.find(u"]>") + 2;
  EXPECT_EQ(Syntax(o)[0], std::make_tuple(0, static_cast<int>(doctypeEnd), K::skTag));
  EXPECT_EQ(std::get<2>(Syntax(o)[1]), K::skString);
  EXPECT_EQ(SpanText(o, Find(o, NodeType::DocumentType)), A(std::u16string_view(o.text).substr(0, doctypeEnd)));
  EXPECT_EQ(SpanText(o, Find(o, NodeType::CData)), "<![CDATA[a<b]]>");
  EXPECT_EQ(SpanText(o, Find(o, NodeType::Comment, {}, 0)), "<!-- a > b -->");
  EXPECT_EQ(SpanText(o, Find(o, NodeType::Comment, {}, 1)), "<!---->");
  EXPECT_EQ(SpanText(o, TextNode(o)), "x");
  int tags = 0;
  for (const TXmlSyntaxSpan& s : o.syntax) tags += s.Kind == K::skTag;
  EXPECT_EQ(tags, 3) << "nothing inside the CDATA section is a tag";
}

TEST(SourceSpans, QuotesInCommentsOfAnInternalSubsetOpenNoRun) {
  // An apostrophe in a comment or processing instruction of the subset would otherwise carry the
  // declaration on into the document, and an edit of the document type with it.
  const std::string doctype = "<!DOCTYPE a [<!-- it's -->\n<?pi don't?><!ELEMENT a ANY>]>";
  Opened o = Open(doctype + "\n<a b='1'>x</a>");
  EXPECT_EQ(SpanText(o, Find(o, NodeType::DocumentType)), doctype);
  EXPECT_EQ(SpanText(o, Element(o, "a")), "<a b='1'>x</a>");
  EXPECT_EQ(SpanText(o, TextNode(o)), "x");
}

TEST(SourceSpans, CommentOpenerIsNoTerminator) {
  // "<!-->" does not end the comment: its terminator is sought after "<!--".
  Opened o = Open("<r><!-->x--><a/></r>");
  EXPECT_EQ(SpanText(o, Find(o, NodeType::Comment)), "<!-->x-->");
  EXPECT_EQ(SpanText(o, Element(o, "a")), "<a/>");
}

TEST(SourceSpans, NestedElementsOfOneName) {
  Opened o = Open("<x><x/><x><x></x></x></x>");
  EXPECT_EQ(SpanText(o, Element(o, "x", 0)), "<x><x/><x><x></x></x></x>");
  EXPECT_EQ(SpanText(o, Element(o, "x", 1)), "<x/>");
  EXPECT_EQ(SpanText(o, Element(o, "x", 2)), "<x><x></x></x>");
  EXPECT_EQ(SpanText(o, Element(o, "x", 3)), "<x></x>");
}

TEST(SourceSpans, QuotedGreaterAndLessThanDoNotEndATag) {
  Opened o = Open("<r a='>' b=\"/>\"><c d='/'>t</c></r>");
  EXPECT_EQ(SpanText(o, Element(o, "c")), "<c d='/'>t</c>");
  EXPECT_EQ(SpanText(o, TextNode(o)), "t");
  EXPECT_EQ(Syntax(o)[0], std::make_tuple(0, 16, K::skTag));
  // "<" cannot stand in a well-formed value, but the walk passes over it all the same.
  o.doc = xml::ParseDocument("<r b='x'><c/></r>").document;
  o.text = u"<r b='<'><c/></r>";
  o.Rebuild();
  EXPECT_EQ(SpanText(o, Element(o, "c")), "<c/>");
}

// Text with markup and without a DOM that fits: the walk degrades but keeps its invariants.
TEST(SourceSpans, BadTextDegrades) {
  xml::ParseResult parsed = xml::ParseDocument("<a><b/></a>");
  xml::Document* doc = parsed.document.get();
  TXmlSyntaxSpans syntax;
  TXmlNodeSpans nodes;
  struct Case { const char* text; std::vector<std::tuple<int, int, K>> syntax; };
  const Case cases[] = {
      {"<a><b>", {{0, 3, K::skTag}, {3, 6, K::skTag}}},             // left open: start tags only
      {"<a></c><b/>", {{0, 3, K::skTag}, {3, 7, K::skTag}, {7, 11, K::skTag}}},  // stray end tag
      {"<a x='>", {{0, 7, K::skTag}, {5, 7, K::skString}}},        // unclosed quote
      {"<a><!-- x", {{0, 3, K::skTag}, {3, 9, K::skComment}}},
      {"<a><![CDATA[x", {{0, 3, K::skTag}, {3, 13, K::skCData}}},
      {"<?pi x", {{0, 6, K::skTag}}},
      {"<!DOCTYPE a [", {{0, 13, K::skTag}}},
  };
  for (const Case& c : cases) {
    const std::u16string text = U(c.text);
    BuildSourceSpans(text, doc, syntax, nodes);
    std::vector<std::tuple<int, int, K>> got;
    for (const TXmlSyntaxSpan& s : syntax) got.emplace_back(s.StartPos, s.EndPos, s.Kind);
    EXPECT_EQ(got, c.syntax) << c.text;
    ExpectInvariants(text, syntax, nodes);
  }
  BuildSourceSpans(u"<a><b>", doc, syntax, nodes);
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[1].EndPos, 3) << "an element left open keeps its start tag";
  BuildSourceSpans(u"<a></c><b/>", doc, syntax, nodes);
  EXPECT_EQ(nodes[1].EndPos, 3);
  EXPECT_EQ(nodes.size(), 3u);
  // Without a document there are syntax spans and no node spans.
  BuildSourceSpans(u"<a>x</a>", nullptr, syntax, nodes);
  EXPECT_EQ(syntax.size(), 3u);
  EXPECT_TRUE(nodes.empty());
}

TEST(SourceSpans, ConstructWithoutItsNodeLeavesLaterOnesPaired) {
  // The DOM lacks the comment the text has: that comment gets no node span, what follows still pairs.
  xml::ParseResult parsed = xml::ParseDocument("<a><b/>t</a>");
  Opened o;
  o.doc = std::move(parsed.document);
  o.text = u"<a><!--gone--><b/>t</a>";
  o.Rebuild();
  EXPECT_EQ(SpanText(o, Element(o, "b")), "<b/>");
  EXPECT_EQ(SpanText(o, TextNode(o)), "t");
  EXPECT_EQ(SpanText(o, Element(o, "a")), "<a><!--gone--><b/>t</a>");
}

TEST(SourceSpans, EmptiedTextNodeIsPassedOver) {
  // After edits that emptied one text and set another to blanks, neither has a run of its own; the
  // run that follows pairs with its own node.
  Opened o = Open("<r><a>old</a><b>next</b><c>z</c></r>");
  xml::Node* emptied = TextNode(o, 0);
  xml::Node* blanked = TextNode(o, 1);
  emptied->SetValue(u"");
  blanked->SetValue(u"  ");
  o.text = u"<r><a></a><b>  </b><c>z</c></r>";
  o.Rebuild();
  EXPECT_EQ(SpanText(o, emptied), "<none>");
  EXPECT_EQ(SpanText(o, blanked), "<none>");
  EXPECT_EQ(SpanText(o, TextNode(o, 2)), "z");
}

// References the reader expands: a run gets the node span of its text node only when the node's
// value is what the run reads as; markup made by an entity gets none.
TEST(SourceSpans, RunsArePairedOnlyWithTheirOwnText) {
  Opened o = Open(
      "<!DOCTYPE r [<!ENTITY e 'x<b>y</b>z'><!ENTITY t 'plain'>]>\n"
      "<r>\n"
      "  <k>&amp;&lt;&#65;&#x42;\r\n</k>\n"
      "  <m>1&e;2<b>in</b>3</m>\n"
      "  <p>a &t; b</p>\n"
      "  <b>after</b>\n"
      "  <s>&#10;</s><s>&#32;&#9;</s><s>ok</s>\n"
      "</r>");
  EXPECT_EQ(SpanText(o, Element(o, "k")->FirstChild()), "&amp;&lt;&#65;&#x42;\r\n");
  xml::Node* m = Element(o, "m");
  EXPECT_EQ(SpanText(o, m), "<m>1&e;2<b>in</b>3</m>") << "the element itself is whole in the text";
  for (xml::Node* inside : AllNodes(m)) EXPECT_EQ(SpanText(o, inside), "<none>") << A(inside->Name());
  EXPECT_EQ(SpanText(o, Element(o, "p")->FirstChild()), "<none>") << "an entity's text is not knowable here";
  EXPECT_EQ(SpanText(o, Element(o, "p")), "<p>a &t; b</p>");
  xml::Node* after = m->NextSibling()->NextSibling();  // past <p>
  ASSERT_EQ(A(after->Name()), "b");
  EXPECT_EQ(SpanText(o, after), "<b>after</b>") << "the walk is back in step after the element closes";
  EXPECT_EQ(SpanText(o, after->FirstChild()), "after");
  EXPECT_EQ(SpanText(o, Element(o, "s", 0)->FirstChild()), "<none>") << "a run of references to blanks";
  EXPECT_EQ(SpanText(o, Element(o, "s", 1)->FirstChild()), "<none>");
  EXPECT_EQ(SpanText(o, Element(o, "s", 2)->FirstChild()), "ok");
  ExpectInvariants(o.text, o.syntax, o.nodes);
}

TEST(SourceSpans, XmlOneOneLineEnds) {
  Opened o = Open("<?xml version='1.1'?><a>x\xc2\x85y\r\xc2\x85z\xe2\x80\xa8</a>");
  EXPECT_EQ(SpanText(o, TextNode(o)), "x\xc2\x85y\r\xc2\x85z\xe2\x80\xa8");
}

TEST(SourceSpans, NoRecursionOnDepth) {
  constexpr int kDepth = 100000;
  std::string source;
  for (int i = 0; i < kDepth; ++i) source += "<d>";
  source += "x";
  for (int i = 0; i < kDepth; ++i) source += "</d>";
  Opened o = Open(source);
  ASSERT_EQ(o.nodes.size(), static_cast<std::size_t>(kDepth) + 2);
  EXPECT_EQ(o.nodes[1].EndPos, static_cast<std::int32_t>(source.size()));
  EXPECT_EQ(SpanText(o, o.nodes.back().Node), "x");
}

// The walk for one node's span ends early and keeps no other span; the entry it gives is the one
// the whole walk gives, for every node (the document included) of the text and DOM given.
void ExpectOneNodeWalksAgree(std::u16string_view text, xml::Document& doc, const std::string& what) {
  TXmlSyntaxSpans syntax;
  TXmlNodeSpans all;
  BuildSourceSpans(text, &doc, syntax, all);
  std::vector<xml::Node*> nodes = AllNodes(doc.Root());
  nodes.push_back(doc.Root());
  for (const xml::Node* node : nodes) {
    TXmlNodeSpans one{{doc.Root(), 5, 5}, {doc.Root(), 6, 6}, {doc.Root(), 7, 7}};
    BuildNodeSpanOf(text, &doc, node, one);
    ASSERT_FALSE(one.empty()) << what;
    EXPECT_EQ(one[0].Node, doc.Root());
    EXPECT_EQ(one[0].StartPos, 0);
    EXPECT_EQ(one[0].EndPos, static_cast<std::int32_t>(text.size()));
    EXPECT_LE(one.size(), 2u) << what;
    std::int32_t wholeStart = 0, wholeEnd = 0, oneStart = 0, oneEnd = 0;
    const bool whole = FindNodeSpan(all, node, wholeStart, wholeEnd);
    EXPECT_EQ(FindNodeSpan(one, node, oneStart, oneEnd), whole) << what << "\nnode " << A(node->Name());
    EXPECT_EQ(oneStart, wholeStart) << what << "\nnode " << A(node->Name());
    EXPECT_EQ(oneEnd, wholeEnd) << what << "\nnode " << A(node->Name());
  }
}

TEST(NodeSpanOf, AgreesWithTheWholeWalk) {
  // Texts with their own DOM: nested names, entities whose markup the walk cannot see, elements
  // closed by an end tag further down the stack.
  const char* const own[] = {
      "<a>x</a>",
      "<x><x/><x>t</x></x>",
      "<r a='1'><!--c--><?p d?><![CDATA[z]]>t<e/></r>",
      "<!DOCTYPE r [<!ENTITY e 'x<b>y</b>z'>]><r><m>1&e;2<b>in</b>3</m><b>after</b><c>&e;</c><d/></r>",
      "<?xml version='1.1'?><r><a>x\xc2\x85y</a><s>&#10;</s><t>ok</t></r>",
  };
  for (const char* source : own) {
    Opened o = Open(source);
    ExpectOneNodeWalksAgree(o.text, *o.doc, source);
  }
  // Texts that the DOM does not fit: left open, stray or misplaced end tags, missing constructs.
  xml::ParseResult parsed = xml::ParseDocument("<a><b><c/>t</b><b/></a>");
  const char* const other[] = {
      "<a><b>", "<a></c><b/>", "<a><b><c/></a>t</b><b/>", "<a><!--gone--><b>t</b></a>",
      "<b/><a><b><c/>t</b></a>", "<a><b><c>t</c></b><b/></a>", "<a><b><c/>t</b><b/></a>",
  };
  for (const char* text : other) ExpectOneNodeWalksAgree(U(text), *parsed.document, text);
  // A DOM whose texts an edit emptied or set to blanks.
  Opened edited = Open("<r><a>old</a><b>next</b><c>z</c></r>");
  TextNode(edited, 0)->SetValue(u"");
  TextNode(edited, 1)->SetValue(u"  ");
  ExpectOneNodeWalksAgree(u"<r><a></a><b>  </b><c>z</c></r>", *edited.doc, "edited");
  // Generated documents of every kind the edits meet.
  for (std::uint32_t seed = 1; seed <= 150; ++seed) {
    const std::string source = DocumentGenerator(seed).Generate();
    Opened o = Open(source);
    ExpectOneNodeWalksAgree(o.text, *o.doc, source);
  }
}

TEST(NodeSpanOf, WithoutNodeOrDocumentAndOnDeepTrees) {
  Opened o = Open("<a><b>x</b></a>");
  TXmlNodeSpans one;
  BuildNodeSpanOf(o.text, o.doc.get(), nullptr, one);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].Node, o.doc->Root());
  BuildNodeSpanOf(o.text, nullptr, Element(o, "b"), one);
  EXPECT_TRUE(one.empty());
  // An attribute is no node of the walk: only the document's entry.
  Opened withAttribute = Open("<a k='v'/>");
  BuildNodeSpanOf(withAttribute.text, withAttribute.doc.get(), Element(withAttribute, "a")->Attribute(u"k"), one);
  EXPECT_EQ(one.size(), 1u);

  constexpr int kDepth = 100000;
  std::string source;
  for (int i = 0; i < kDepth; ++i) source += "<d>";
  source += "x";
  for (int i = 0; i < kDepth; ++i) source += "</d>";
  source += "<!--after-->";
  Opened deep = Open("<r>" + source + "</r>");
  BuildNodeSpanOf(deep.text, deep.doc.get(), Find(deep, NodeType::Comment), one);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(A(std::u16string_view(deep.text).substr(one[1].StartPos, one[1].EndPos - one[1].StartPos)),
            "<!--after-->");
  BuildNodeSpanOf(deep.text, deep.doc.get(), Element(deep, "d"), one);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[1].StartPos, 3);
  EXPECT_EQ(one[1].EndPos, static_cast<std::int32_t>(3 + source.size() - 12));
}

TEST(SourceSpans, FindNodeSpanAndNodeAtSourcePos) {
  Opened o = Open("<a><b>xy</b></a>");
  std::int32_t s = 7;
  std::int32_t e = 7;
  EXPECT_FALSE(FindNodeSpan(o.nodes, nullptr, s, e));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 0);
  xml::Node* text = TextNode(o);
  EXPECT_EQ(NodeAtSourcePos(o.nodes, 6), text);
  EXPECT_EQ(NodeAtSourcePos(o.nodes, 7), text);
  EXPECT_EQ(NodeAtSourcePos(o.nodes, 3), Element(o, "b"));
  // Equal lengths: the first entry wins, here the document over a text that is one element.
  EXPECT_EQ(NodeAtSourcePos(o.nodes, 0), o.doc->Root());
  EXPECT_EQ(NodeAtSourcePos(o.nodes, 16), nullptr);
  EXPECT_EQ(NodeAtSourcePos(o.nodes, -1), nullptr);
  EXPECT_EQ(NodeAtSourcePos({}, 0), nullptr);
}

TEST(CellRefs, MakeGetSet) {
  Opened o = Open("<r k='v'><x>5</x><y><!--c-->5</y><z/><w><![CDATA[d]]></w><?p q?><!--n--></r>");
  xml::Node* x = Element(o, "x");
  TXmlCellRef ref = MakeCellRef(x);
  EXPECT_EQ(ref.Kind, TXmlCellKind::ckElementText);
  EXPECT_EQ(ref.Node, x->FirstChild());
  EXPECT_EQ(GetCellNodeValue(ref), u"5");
  EXPECT_TRUE(SetCellNodeValue(ref, u"6"));
  EXPECT_EQ(x->FirstChild()->Value(), u"6");

  EXPECT_EQ(MakeCellRef(Element(o, "y")).Kind, TXmlCellKind::ckNone);
  EXPECT_EQ(MakeCellRef(Element(o, "y")).Node, nullptr);
  EXPECT_EQ(MakeCellRef(Element(o, "z")).Kind, TXmlCellKind::ckNone);
  EXPECT_EQ(MakeCellRef(Element(o, "r")).Kind, TXmlCellKind::ckNone);
  EXPECT_EQ(MakeCellRef(Element(o, "w")).Kind, TXmlCellKind::ckElementText);
  EXPECT_EQ(MakeCellRef(nullptr).Kind, TXmlCellKind::ckNone);
  EXPECT_EQ(MakeCellRef(o.doc->Root()).Kind, TXmlCellKind::ckNone);
  EXPECT_EQ(MakeCellRef(Element(o, "r")->Attribute(u"k")).Kind, TXmlCellKind::ckAttribute);
  EXPECT_EQ(MakeCellRef(TextNode(o)).Kind, TXmlCellKind::ckText);
  EXPECT_EQ(MakeCellRef(Find(o, NodeType::CData)).Kind, TXmlCellKind::ckCData);
  EXPECT_EQ(MakeCellRef(Find(o, NodeType::ProcessingInstruction)).Kind, TXmlCellKind::ckProcessingInstruction);
  EXPECT_EQ(MakeCellRef(Find(o, NodeType::Comment, {}, 1)).Kind, TXmlCellKind::ckComment);

  xml::Node* text = TextNode(o);
  EXPECT_FALSE(SetCellNodeValue({TXmlCellKind::ckNone, text}, u"changed"));
  EXPECT_FALSE(SetCellNodeValue({TXmlCellKind::ckText, nullptr}, u"changed"));
  EXPECT_EQ(text->Value(), u"6");
  EXPECT_EQ(GetCellNodeValue({}), u"");
}

}  // namespace
}  // namespace quorin::test
