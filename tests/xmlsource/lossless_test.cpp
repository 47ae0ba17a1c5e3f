/*
 * Pins the exact text that the lossless editing calls produce for escaping, value replacement,
 * single and batch deletion, insertion, serialization and the line-break and indent helpers. Each
 * test opens a source with Open, which gives the text, its node spans and the DOM together. The
 * small wrappers run one call against that state and return the new text, or "<refused>" after
 * checking that a refusal hands back the original text. The wrappers never write back into Opened,
 * so every expectation in a test starts again from the source it opened, unless the test rebuilds
 * the state itself.
 */
#include "xmlsource/XmlLossless.h"

#include "tests/xmlsource/support.h"

namespace quorin::test {
namespace {

using xml::NodeType;

// The new text of a replacement, or "<refused>" (the text given back unchanged is checked too).
std::string Replace(const Opened& o, const TXmlCellRef& ref, std::string_view value) {
  // out starts as junk rather than empty, so the check below proves that a refusal actually writes
  // the original text into out and does not just leave out alone.
  std::u16string out = u"junk";
  if (!ReplaceCellValueText(o.text, o.nodes, ref, U(value), out)) {
    EXPECT_EQ(out, o.text) << "a refusal gives the text back unchanged";
    return "<refused>";
  }
  return A(out);
}

// Same pattern as Replace. Here out starts empty, so only the refusal check on out matters.
std::string Delete(const Opened& o, xml::Node* node) {
  std::u16string out;
  if (!DeleteNodeText(o.text, o.nodes, node, out)) {
    EXPECT_EQ(out, o.text);
    return "<refused>";
  }
  return A(out);
}

std::string DeleteAll(const Opened& o, const TDOMNodeArray& nodes) {
  std::u16string out;
  if (!DeleteNodesText(o.text, o.nodes, nodes, out)) {
    EXPECT_EQ(out, o.text);
    return "<refused>";
  }
  return A(out);
}

std::string InsertAfter(const Opened& o, xml::Node* reference, xml::Node* node) {
  std::u16string out;
  if (!InsertNodeTextAfter(o.text, o.nodes, reference, node, out)) {
    EXPECT_EQ(out, o.text);
    return "<refused>";
  }
  return A(out);
}

// Builds the cell reference to attribute name on the index-th element named element, counted as
// the Element helper counts.
TXmlCellRef AttrRef(const Opened& o, std::string_view element, std::string_view name, int index = 0) {
  return MakeCellRef(Element(o, element, index)->Attribute(U(name)));
}

TEST(Escaping, TextAndAttributeValues) {
  // In text, & < > are escaped and a carriage return becomes &#13;, while quotes, tab and line
  // feed stay literal.
  EXPECT_EQ(EscapeXmlText(u"a&b<c>d\"e'f\tg\nh\ri"), u"a&amp;b&lt;c&gt;d\"e'f\tg\nh&#13;i");
  // In attributes, only the quote that matches the delimiter is escaped; the other quote stays
  // literal.
  EXPECT_EQ(EscapeXmlAttr(u"&<>\"'", u'"'), u"&amp;&lt;&gt;&quot;'");
  EXPECT_EQ(EscapeXmlAttr(u"&<>\"'", u'\''), u"&amp;&lt;&gt;\"&apos;");
  // Tab, line feed and carriage return become character references in attribute values, so
  // attribute-value normalization cannot turn them into spaces.
  EXPECT_EQ(EscapeXmlAttr(u"a\tb\nc\rd", u'"'), u"a&#9;b&#10;c&#13;d");
  EXPECT_EQ(EscapeXmlText(u"&amp;"), u"&amp;amp;") << "no pass rescans its own output";
}

TEST(ReplaceValue, AttributesInBothQuoteStyles) {
  Opened o = Open("<r><a x=\"1\" y='2'/></r>");
  // Each value is escaped for its own delimiter: inside double quotes the double quote becomes
  // &quot; and the apostrophe stays, and the reverse holds in the next line.
  EXPECT_EQ(Replace(o, AttrRef(o, "a", "x"), "q\"'&<>"), "<r><a x=\"q&quot;'&amp;&lt;&gt;\" y='2'/></r>");
  EXPECT_EQ(Replace(o, AttrRef(o, "a", "y"), "q\"'&<>"), "<r><a x=\"1\" y='q\"&apos;&amp;&lt;&gt;'/></r>");
  EXPECT_EQ(Replace(o, AttrRef(o, "a", "y"), ""), "<r><a x=\"1\" y=''/></r>");
  EXPECT_EQ(Replace(o, AttrRef(o, "a", "y"), "tab\there"), "<r><a x=\"1\" y='tab&#9;here'/></r>");
}

TEST(ReplaceValue, AttributesAreFoundAtTheirOwnPlace) {
  struct Case { const char* source; const char* element; const char* expected; };
  // Each source puts a false match for y= somewhere a naive scan would find it: inside another
  // value, after a > inside a value, around blanks or line breaks at the equals sign, after a tab,
  // or at the end of the longer name xy.
  const Case cases[] = {
      {"<y y='1'/>", "y", "<y y='N'/>"},
      {"<a x=\" y='9'\" y='2'/>", "a", "<a x=\" y='9'\" y='N'/>"},
      {"<a x=\" y=9\" y='2'/>", "a", "<a x=\" y=9\" y='N'/>"},
      {"<a x='>' y='2'/>", "a", "<a x='>' y='N'/>"},
      {"<a y = \n '2'/>", "a", "<a y = \n 'N'/>"},
      {"<a\ty='2'\n>t</a>", "a", "<a\ty='N'\n>t</a>"},
      {"<a xy='1' y='2'/>", "a", "<a xy='1' y='N'/>"},
  };
  for (const Case& c : cases) {
    Opened o = Open(c.source);
    EXPECT_EQ(Replace(o, AttrRef(o, c.element, "y"), "N"), c.expected) << c.source;
  }
}

TEST(ReplaceValue, AttributeNotInItsStartTagIsRefused) {
  Opened o = Open("<r><a x='1'/></r>");
  xml::Node* a = Element(o, "a");
  // The attribute exists in the DOM only, so it has no span in the text. The replacement is
  // refused, and neither range finder can locate it.
  xml::Node* added = a->SetAttribute(u"z", u"new");  // in the DOM only
  EXPECT_EQ(Replace(o, MakeCellRef(added), "v"), "<refused>");
  std::int32_t s = 0, e = 0;
  char16_t q = 0;
  EXPECT_FALSE(FindAttrValueRange(o.text, o.nodes, added, s, e, q));
  EXPECT_FALSE(FindAttrRange(o.text, o.nodes, added, s, e));
  ASSERT_TRUE(FindAttrValueRange(o.text, o.nodes, a->Attribute(u"x"), s, e, q));
  // The value starts after the 9 characters of "<r><a x='" and ends, exclusive, after the single
  // character 1.
  EXPECT_EQ(s, 9);
  EXPECT_EQ(e, 10);
  EXPECT_EQ(q, u'\'');
}

TEST(AttributeRanges, ValueBetweenTheQuotesWholeWithTheBlanksBefore) {
  Opened o = Open("<a x='1' y='2'>t</a>");
  const xml::Node* y = Element(o, "a")->Attribute(u"y");
  std::int32_t s = 0, e = 0;
  char16_t q = 0;
  ASSERT_TRUE(FindAttrValueRange(o.text, o.nodes, y, s, e, q));
  EXPECT_EQ(A(o.text.substr(s, e - s)), "2");
  EXPECT_EQ(q, u'\'');
  ASSERT_TRUE(FindAttrRange(o.text, o.nodes, y, s, e));
  EXPECT_EQ(A(o.text.substr(s, e - s)), " y='2'");
  // The blanks before the first attribute go with it, never the element name's "<".
  ASSERT_TRUE(FindAttrRange(o.text, o.nodes, Element(o, "a")->Attribute(u"x"), s, e));
  // In "<a x='1' y='2'>", x's range starts at the blank at index 2, just after "<a", and ends at
  // 8, just past its closing quote.
  EXPECT_EQ(s, 2);
  EXPECT_EQ(e, 8);
}

TEST(ReplaceValue, TextReplacesTheWholeRun) {
  Opened o = Open("<r>\n  <v>\n  5\n</v>\n  <w>a&amp;b</w>\n</r>");
  // An element's value covers its whole text run, so "\n  5\n" collapses to "6" and the
  // surrounding indentation outside the run stays.
  EXPECT_EQ(Replace(o, MakeCellRef(Element(o, "v")), "6"), "<r>\n  <v>6</v>\n  <w>a&amp;b</w>\n</r>");
  EXPECT_EQ(Replace(o, MakeCellRef(TextNode(o, 1)), "<&>"), "<r>\n  <v>\n  5\n</v>\n  <w>&lt;&amp;&gt;</w>\n</r>");
  EXPECT_EQ(Replace(o, MakeCellRef(Element(o, "w")), ""), "<r>\n  <v>\n  5\n</v>\n  <w></w>\n</r>");
}

TEST(ReplaceValue, CDataKeepsItsDelimiters) {
  Opened o = Open("<r><e><![CDATA[old]]></e><![CDATA[x]]></r>");
  EXPECT_EQ(Replace(o, MakeCellRef(Element(o, "e")), "a<b&c"), "<r><e><![CDATA[a<b&c]]></e><![CDATA[x]]></r>");
  // A value holding the CDATA terminator would end the section early, so it is refused rather than
  // split.
  EXPECT_EQ(Replace(o, MakeCellRef(Element(o, "e")), "a]]>b"), "<refused>");
  // Index 1 selects the second CDATA section, the one written directly under r.
  EXPECT_EQ(Replace(o, MakeCellRef(Find(o, NodeType::CData, {}, 1)), ""), "<r><e><![CDATA[old]]></e><![CDATA[]]></r>");
  EXPECT_EQ(Replace(o, MakeCellRef(Find(o, NodeType::CData, {}, 1)), "]]>"), "<refused>");
}

TEST(ReplaceValue, Comments) {
  Opened o = Open("<r><!--old--></r>");
  const TXmlCellRef ref = MakeCellRef(Find(o, NodeType::Comment));
  EXPECT_EQ(Replace(o, ref, "a-b"), "<r><!--a-b--></r>");
  // A doubled hyphen inside the comment, or a trailing hyphen that would touch the closing "-->",
  // cannot be written in a comment.
  EXPECT_EQ(Replace(o, ref, "a--b"), "<refused>");
  EXPECT_EQ(Replace(o, ref, "a-"), "<refused>");
  EXPECT_EQ(Replace(o, ref, ""), "<r><!----></r>");
}

TEST(ReplaceValue, ProcessingInstructions) {
  struct Case { const char* source; const char* value; const char* expected; };
  // These cases fix the rules for the data part. A blank separates the target from non-empty data
  // and is added if it was missing. Existing separator blanks are kept. Trailing blanks of the old
  // data go. An empty value on a target-only instruction leaves the text as it was.
  const Case cases[] = {
      {"<r><?t?></r>", "x", "<r><?t x?></r>"},
      {"<r><?t old?></r>", "x", "<r><?t x?></r>"},
      {"<r><?t old?></r>", "", "<r><?t ?></r>"},
      {"<r><?t\t old data ?></r>", "new", "<r><?t\t new?></r>"},
      {"<r><?t?></r>", "", "<r><?t?></r>"},
      {"<r><?t old?></r>", "a?>b", "<refused>"},
      {"<r><?t old?></r>", " lead", "<refused>"},  // the reader would drop the blank
  };
  for (const Case& c : cases) {
    Opened o = Open(c.source);
    EXPECT_EQ(Replace(o, MakeCellRef(Find(o, NodeType::ProcessingInstruction)), c.value), c.expected)
        << c.source << " := " << c.value;
  }
}

TEST(ReplaceValue, RefusalsLeaveTextAndDomAlone) {
  Opened o = Open("<r a='1'><!--c-->t</r>");
  xml::Node* comment = Find(o, NodeType::Comment);
  // A reference of kind ckNone, or one with no node, has nothing to write to.
  EXPECT_EQ(Replace(o, {TXmlCellKind::ckNone, comment}, "x"), "<refused>");
  EXPECT_EQ(Replace(o, {TXmlCellKind::ckComment, nullptr}, "x"), "<refused>");
  // A reference whose kind does not fit its node is refused rather than written over the node.
  EXPECT_EQ(Replace(o, {TXmlCellKind::ckText, Element(o, "r")}, "x"), "<refused>");
  EXPECT_EQ(Replace(o, {TXmlCellKind::ckComment, TextNode(o)}, "x"), "<refused>");
  EXPECT_EQ(Replace(o, {TXmlCellKind::ckAttribute, comment}, "x"), "<refused>");
  // Characters no XML document can hold, and line ends the reader would change where no reference
  // can keep them.
  EXPECT_EQ(Replace(o, MakeCellRef(TextNode(o)), std::string("a\x01") + "b"), "<refused>");
  // A value made only of a character that XML cannot hold is refused in an attribute too.
  EXPECT_EQ(Replace(o, AttrRef(o, "r", "a"), "\xef\xbf\xbe"), "<refused>");
  // A comment has no character references, so a carriage return before a line feed cannot survive
  // reading there. In text it is written as &#13; and kept.
  EXPECT_EQ(Replace(o, MakeCellRef(comment), "a\r\nb"), "<refused>");
  EXPECT_EQ(Replace(o, MakeCellRef(TextNode(o)), "a\r\nb"), "<r a='1'><!--c-->a&#13;\nb</r>");
  std::u16string loneSurrogate = u"x";
  // A lone high surrogate is not a valid character, so the UTF-16 value as a whole is refused.
  loneSurrogate += static_cast<char16_t>(0xD800);
  std::u16string out;
  EXPECT_FALSE(ReplaceCellValueText(o.text, o.nodes, MakeCellRef(TextNode(o)), loneSurrogate, out));
  // The refusals above changed neither the text nor the DOM value of the comment.
  EXPECT_EQ(comment->Value(), u"c");
  // An empty text can hold nothing to replace.
  EXPECT_FALSE(ReplaceCellValueText(u"", o.nodes, MakeCellRef(TextNode(o)), u"x", out));
  EXPECT_EQ(out, u"");
}

TEST(ReplaceValue, NewTextMayBeTheGivenString) {
  Opened o = Open("<r><v>5</v></r>");
  std::u16string text = o.text;
  // The output string may be the input string itself. On success it holds the new text, and on a
  // refusal it still holds the original.
  EXPECT_TRUE(ReplaceCellValueText(text, o.nodes, MakeCellRef(Element(o, "v")), u"66", text));
  EXPECT_EQ(text, u"<r><v>66</v></r>");
  text = o.text;
  EXPECT_FALSE(ReplaceCellValueText(text, o.nodes, MakeCellRef(Element(o, "v")), u"\x01", text));
  EXPECT_EQ(text, o.text);
}

// The edit of a value made on the text itself, from the spans of the edited node alone, writes
// what ReplaceCellValueText writes from all spans and refuses what it refuses: in place where the
// text has room for the value, in a new text where it has none.
TEST(ReplaceValueInPlace, WritesWhatTheNewTextHolds) {
  // One source holds every kind of cell: two attributes in different quote styles, plain text,
  // CDATA, a comment, a processing instruction and mixed content.
  const char* const source =
      "<?xml version='1.0'?>\n<r a=\"1\" b='2'>\n  <x>5</x>\n  <c><![CDATA[d]]></c>\n  <!--n-->\n"
      "  <?p q?>\n  <m>one<i/>two</m>\n</r>\n";
  Opened o = Open(source);
  const TXmlCellRef refs[] = {
      AttrRef(o, "r", "a"), AttrRef(o, "r", "b"), MakeCellRef(Element(o, "x")), MakeCellRef(Element(o, "c")),
      MakeCellRef(Find(o, NodeType::Comment)), MakeCellRef(Find(o, NodeType::ProcessingInstruction)),
      MakeCellRef(TextNode(o, 2)), MakeCellRef(Element(o, "r")),
  };
  // The values include ones that some kinds must refuse (the CDATA terminator, a doubled hyphen,
  // the instruction end) and one that needs escaping in every kind.
  const char* const values[] = {"", "7", "a much longer value than before", "q\"'&<>", "]]>", "a--b", "x?>"};
  for (const TXmlCellRef& ref : refs) {
    for (const char* value : values) {
      const std::string what = A(ref.Node != nullptr ? ref.Node->Name() : u"none") + " := " + value;
      std::u16string expected;
      const bool accepted = ReplaceCellValueText(o.text, o.nodes, ref, U(value), expected);
      TXmlNodeSpans cellSpans;
      BuildCellValueSpans(o.text, o.doc.get(), ref, cellSpans);
      // With reserved capacity the edit must reuse the buffer. With the buffer shrunk to fit a
      // longer value, it must allocate.
      for (const bool room : {true, false}) {
        std::u16string text = o.text;
        if (room) text.reserve(text.size() + 64); else text.shrink_to_fit();
        // The data pointer is taken before the edit, so the in-place case can be checked
        // afterwards by address.
        const char16_t* const before = text.data();
        TTextEdit edit;
        ASSERT_EQ(PrepareCellValueEdit(text, cellSpans, ref, U(value), edit), accepted) << what;
        EXPECT_EQ(text, o.text) << "preparing changes nothing";
        if (!accepted) continue;
        ApplyTextEdit(text, edit);
        EXPECT_EQ(text, expected) << what;
        if (room) {
          EXPECT_EQ(text.data(), before) << what << ": rewritten in place";
        }
      }
    }
  }
}

TEST(ReplaceValueInPlace, ANewTextLeavesRoomForTheNextEdits) {
  Opened o = Open("<r><x>5</x></r>");
  const TXmlCellRef ref = MakeCellRef(Element(o, "x"));
  std::u16string text = o.text;
  text.shrink_to_fit();
  TTextEdit edit;
  // Here the full span list from Open stands in for the per-cell spans used above.
  ASSERT_TRUE(PrepareCellValueEdit(text, o.nodes, ref, u"56", edit));
  ApplyTextEdit(text, edit);
  EXPECT_EQ(text, u"<r><x>56</x></r>");
  // A reallocating edit leaves spare capacity, so a following small edit can happen in place.
  EXPECT_GT(text.capacity(), text.size());
}

// Emptying a text leaves it with no span after the rebuild, so both a later replacement and a
// deletion of that node are refused.
TEST(ReplaceValue, EmptiedTextHasNoSpanAfterwards) {
  Opened o = Open("<r><x>5</x></r>");
  const TXmlCellRef ref = MakeCellRef(Element(o, "x"));
  std::u16string out;
  ASSERT_TRUE(ReplaceCellValueText(o.text, o.nodes, ref, u"", out));
  ASSERT_TRUE(SetCellNodeValue(ref, u""));
  o.text = out;
  o.Rebuild();
  EXPECT_EQ(Replace(o, ref, "7"), "<refused>");
  EXPECT_EQ(Delete(o, ref.Node), "<refused>");
}

TEST(DeleteNode, LinesGoWithTheirNode) {
  struct Case { const char* source; const char* element; const char* expected; };
  // A node alone on its line takes the whole line with it, and the document's line-break style is
  // kept. When it shares a line, only one of the blank runs around it goes, so the neighbours keep
  // a single separator.
  const Case cases[] = {
      {"<r>\n  <a/>\n  <b/>\n  <c/>\n</r>", "b", "<r>\n  <a/>\n  <c/>\n</r>"},
      {"<r>\r\n  <a/>\r\n  <b/>\r\n  <c/>\r\n</r>", "b", "<r>\r\n  <a/>\r\n  <c/>\r\n</r>"},
      {"<r>\n\t<b>x</b>\n</r>", "b", "<r>\n</r>"},
      {"<r><a/><b/>  \n  <c/></r>", "b", "<r><a/>  <c/></r>"},
      {"<r><a/><b/>\r\n<c/></r>", "b", "<r><a/><c/></r>"},
      {"<r><a/><b/> <c/></r>", "b", "<r><a/> <c/></r>"},
      {"<r><b/></r>", "b", "<r></r>"},
  };
  for (const Case& c : cases) {
    Opened o = Open(c.source);
    EXPECT_EQ(Delete(o, Element(o, c.element)), c.expected) << c.source;
  }
}

TEST(DeleteNode, BlanksThatWouldJoinTextGoAndTextStays) {
  // In mixed content the blanks on the far side of the node go with it, so the text beside it keeps
  // exactly its own characters.
  struct Case { const char* source; const char* expected; };
  // Each case keeps the characters of the text beside b unchanged and removes the blanks that
  // would otherwise merge into that text.
  const Case cases[] = {
      {"<p>a\n  <b/>\n</p>", "<p>a\n  </p>"},
      {"<p>\n  <b/>\n  c</p>", "<p>\n  c</p>"},
      {"<p>a <b/> c</p>", "<p>a  c</p>"},
      {"<p>a\n<b/>\n<i/>\n</p>", "<p>a\n<i/>\n</p>"},
  };
  for (const Case& c : cases) {
    Opened o = Open(c.source);
    EXPECT_EQ(Delete(o, Element(o, "b")), c.expected) << c.source;
  }
}

TEST(DeleteNode, CarriageReturnAndLineFeedAroundItStayApart) {
  // Between a text ending in a carriage return and one beginning with a line feed: cut out, the
  // node would leave them as one line break.
  Opened o = Open("<a>x\r\r<b/>\n></a>");
  EXPECT_EQ(Delete(o, Element(o, "b")), "<refused>");
  Opened lone = Open("<a>x\r<b/>y\n</a>");
  EXPECT_EQ(Delete(lone, Element(lone, "b")), "<a>x\ry\n</a>");
  // With the version 1.1 declaration, the character after the carriage return also pairs with it
  // as a line break, so the cut is refused. Without the declaration the same bytes are allowed.
  Opened nextLine = Open("<?xml version='1.1'?><a>x\r<b/>\xc2\x85y</a>");
  EXPECT_EQ(Delete(nextLine, Element(nextLine, "b")), "<refused>");
  Opened oneZero = Open("<a>x\r<b/>\xc2\x85y</a>");
  EXPECT_EQ(Delete(oneZero, Element(oneZero, "b")), "<a>x\r\xc2\x85y</a>");
  // The batch deletion applies the same check.
  EXPECT_EQ(DeleteAll(o, {Element(o, "b")}), "<refused>");
}

TEST(DeleteNode, TextOfBlanksKeepsItsCharacters) {
  // A text set to blanks by an edit has no span, but its blanks are still its own: deleting the
  // node beside it leaves them, and they join the text on the other side as in the DOM.
  Opened o = Open("<r>x<?pi?>\n\ty</r>");
  const TXmlCellRef x = MakeCellRef(TextNode(o, 0));
  std::u16string out;
  ASSERT_TRUE(ReplaceCellValueText(o.text, o.nodes, x, u" ", out));
  ASSERT_TRUE(SetCellNodeValue(x, u" "));
  o.text = out;
  o.Rebuild();
  // The blank left by the edit stays and sits right before the "\n\ty" of the following text, as
  // the two texts now read in the DOM.
  EXPECT_EQ(Delete(o, Find(o, NodeType::ProcessingInstruction)), "<r> \n\ty</r>");
  // Text read from references to blanks keeps all of its run too.
  Opened refs = Open("<r>\n  <s/>&#32;\n  <b/>\n</r>");
  // The character reference after s counts as text, so its run, including the line break and
  // indent after it, survives the deletion of b.
  EXPECT_EQ(Delete(refs, Element(refs, "b")), "<r>\n  <s/>&#32;\n  </r>");
}

TEST(DeleteNode, OtherKindsOfNode) {
  // All deletions below work on the same unchanged text. Each expectation shows one node removed
  // from the original.
  Opened o = Open("<a x='1' y='2'>\n  <!--c-->\n  <?p d?>\n  <![CDATA[z]]>\n  t\n</a>");
  xml::Node* a = Element(o, "a");
  // An attribute goes together with the blank before it, so the tag stays well formed with one
  // separator.
  EXPECT_EQ(Delete(o, a->Attribute(u"x")), "<a y='2'>\n  <!--c-->\n  <?p d?>\n  <![CDATA[z]]>\n  t\n</a>");
  EXPECT_EQ(Delete(o, a->Attribute(u"y")), "<a x='1'>\n  <!--c-->\n  <?p d?>\n  <![CDATA[z]]>\n  t\n</a>");
  EXPECT_EQ(Delete(o, Find(o, NodeType::Comment)), "<a x='1' y='2'>\n  <?p d?>\n  <![CDATA[z]]>\n  t\n</a>");
  EXPECT_EQ(Delete(o, Find(o, NodeType::ProcessingInstruction)), "<a x='1' y='2'>\n  <!--c-->\n  <![CDATA[z]]>\n  t\n</a>");
  // A text node is deleted as its whole run, including the line breaks and indentation it
  // contains.
  EXPECT_EQ(Delete(o, TextNode(o)), "<a x='1' y='2'>\n  <!--c-->\n  <?p d?>\n  <![CDATA[z]]></a>");
  EXPECT_EQ(Delete(o, nullptr), "<refused>");
  // The document node and the document element cannot be deleted.
  EXPECT_EQ(Delete(o, o.doc->Root()), "<refused>");
  EXPECT_EQ(Delete(o, a), "<refused>") << "the document element";
  Opened attrs = Open("<a x='1' y='2'/>");
  EXPECT_EQ(Delete(attrs, Element(attrs, "a")->Attribute(u"x")), "<a y='2'/>");
  Opened doctype = Open("<!DOCTYPE a>\n<a/>");
  // The doctype is removed together with the line break that follows it.
  EXPECT_EQ(Delete(doctype, Find(doctype, NodeType::DocumentType)), "<a/>");
  Opened commented = Open("<!DOCTYPE a [<!-- a's -->]>\n<a/>");
  EXPECT_EQ(Delete(commented, Find(commented, NodeType::DocumentType)), "<a/>");
  Opened entities = Open("<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>");
  // The entity reference in a depends on the declaration inside the doctype, so removing it is
  // refused.
  EXPECT_EQ(Delete(entities, Find(entities, NodeType::DocumentType)), "<refused>");
}

TEST(DeleteNodes, AllOrNothing) {
  Opened o = Open("<t>\n  <r a='1' b='2'><c>1</c></r>\n  <r a='3' b='4'><c>2</c></r>\n  <q/>\n</t>");
  xml::Node* r0 = Element(o, "r", 0);
  xml::Node* r1 = Element(o, "r", 1);
  // Null entries are skipped, and the rest are removed in one pass.
  EXPECT_EQ(DeleteAll(o, {r0->Attribute(u"a"), nullptr, r1->Attribute(u"a")}),
            "<t>\n  <r b='2'><c>1</c></r>\n  <r b='4'><c>2</c></r>\n  <q/>\n</t>");
  EXPECT_EQ(DeleteAll(o, {Element(o, "c", 0), Element(o, "c", 1)}),
            "<t>\n  <r a='1' b='2'></r>\n  <r a='3' b='4'></r>\n  <q/>\n</t>");
  // A node listed twice is deleted once.
  EXPECT_EQ(DeleteAll(o, {r0, r0}), "<t>\n  <r a='3' b='4'><c>2</c></r>\n  <q/>\n</t>");
  EXPECT_EQ(DeleteAll(o, {r0, Element(o, "q")}), "<t>\n  <r a='3' b='4'><c>2</c></r>\n</t>");
  EXPECT_EQ(DeleteAll(o, {r0->Attribute(u"a"), r0->Attribute(u"b")}), "<refused>") << "the ranges touch";
  EXPECT_EQ(DeleteAll(o, {r0, r1}), "<refused>") << "the second's range begins with the line break ending the first";
  EXPECT_EQ(DeleteAll(o, {r0, r0->Attribute(u"a")}), "<refused>") << "the ranges overlap";
  xml::Node* added = r1->SetAttribute(u"z", u"9");
  EXPECT_EQ(DeleteAll(o, {r0, added}), "<refused>") << "one node without a range refuses all";
  // A list that holds only nulls, or nothing, is accepted and returns the text unchanged.
  EXPECT_EQ(DeleteAll(o, {nullptr, nullptr}), A(o.text));
  EXPECT_EQ(DeleteAll(o, {}), A(o.text));
  std::u16string out;
  // Even with nothing to delete, an empty text is refused.
  EXPECT_FALSE(DeleteNodesText(u"", o.nodes, {nullptr}, out));
}

TEST(DeleteNodes, ManyRowsAtOnce) {
  // A column deletion over many rows: one attribute and one child of every row.
  std::string source = "<t>";
  std::string expected = "<t>";
  for (int i = 0; i < 40; ++i) {
    // Each row sits on its own line and has a k attribute, a c child with the row number, and a d
    // child.
    source += "\n  <r k='" + std::to_string(i) + "' z='1'><c>" + std::to_string(i) + "</c><d/></r>";
    expected += "\n  <r z='1'><d/></r>";
  }
  source += "\n</t>";
  expected += "\n</t>";
  Opened o = Open(source);
  TDOMNodeArray column;
  for (int i = 0; i < 40; ++i) {
    xml::Node* row = Element(o, "r", i);
    column.push_back(row->Attribute(u"k"));
    column.push_back(row->FirstChild());
    if (i % 5 == 0) column.push_back(row->FirstChild());  // listed twice: deleted once
  }
  EXPECT_EQ(DeleteAll(o, column), expected);
  // One attribute that exists only in the DOM is enough to refuse the whole batch.
  column.push_back(Element(o, "r", 3)->SetAttribute(u"new", u"only in the DOM"));
  EXPECT_EQ(DeleteAll(o, column), "<refused>");
  column.back() = Element(o, "r", 7)->Attribute(u"z");
  EXPECT_EQ(DeleteAll(o, column), "<refused>") << "touches the range of k in the same tag";
}

TEST(InsertNode, CopiesIndentationAndLineBreakStyle) {
  Opened lf = Open("<t>\n  <r a='1'><c>x</c></r>\n</t>");
  Opened crlf = Open("<t>\r\n\t<r a='1'><c>x</c></r>\r\n</t>");
  for (Opened* o : {&lf, &crlf}) {
    xml::Node* row = Element(*o, "r");
    // The copy is emptied as a row insertion would do it: the text inside c is cleared, a is set
    // to empty, and b gets characters that need escaping.
    xml::Node* copy = o->doc->ImportNode(row);
    copy->FirstChild()->FirstChild()->SetValue(u"");
    copy->SetAttribute(u"a", u"");
    copy->SetAttribute(u"b", u"\"&");
    const std::string text = A(o->text);
    // end is the offset just past the row's end tag, where the copy is expected to go.
    const std::size_t end = text.find("</r>") + 4;
    const std::string lineBreak = o == &lf ? "\n" : "\r\n";
    const std::string indent = o == &lf ? "  " : "\t";
    // The copy is written with double quotes, on a new line that uses the document's line break
    // and the indentation of the reference's line.
    EXPECT_EQ(InsertAfter(*o, row, copy),
              text.substr(0, end) + lineBreak + indent + "<r a=\"\" b=\"&quot;&amp;\"><c></c></r>" + text.substr(end));
  }
}

TEST(InsertNode, SameLineAndRefusals) {
  Opened o = Open("<t><r/><s>x</s></t>");
  xml::Node* r = Element(o, "r");
  xml::Node* fresh = o.doc->CreateElement(u"n");
  // With no line breaks in the source, the new element goes directly after r on the same line.
  EXPECT_EQ(InsertAfter(o, r, fresh), "<t><r/><n/><s>x</s></t>");
  Opened pi = Open("<?p?><t/>");
  EXPECT_EQ(InsertAfter(pi, Find(pi, NodeType::ProcessingInstruction), pi.doc->CreateComment(u"c")),
            "<?p?><!--c--><t/>")
      << "the reference begins at offset 0: directly after it";
  // A second element, or text, after the document element would be outside the root and is
  // refused. A comment there is allowed.
  EXPECT_EQ(InsertAfter(o, Element(o, "t"), fresh), "<refused>") << "a second document element";
  EXPECT_EQ(InsertAfter(o, Element(o, "t"), o.doc->CreateText(u"x")), "<refused>");
  EXPECT_EQ(InsertAfter(o, Element(o, "t"), o.doc->CreateComment(u"c")), "<t><r/><s>x</s></t><!--c-->");
  // Inserting after the text puts the comment inside s, right after x.
  EXPECT_EQ(InsertAfter(o, TextNode(o), o.doc->CreateComment(u"c")), "<t><r/><s>x<!--c--></s></t>");
  EXPECT_EQ(InsertAfter(o, r, o.doc->CreateDocumentType(u"t")), "<refused>");
  EXPECT_EQ(InsertAfter(o, r, o.doc->CreateComment(u"a--b")), "<refused>");
  EXPECT_EQ(InsertAfter(o, r, nullptr), "<refused>");
  EXPECT_EQ(InsertAfter(o, nullptr, fresh), "<refused>");
  xml::Node* attr = r->SetAttribute(u"k", u"v");
  EXPECT_EQ(InsertAfter(o, attr, fresh), "<refused>");
  EXPECT_EQ(InsertAfter(o, o.doc->Root(), fresh), "<refused>");
  // A node created only in the DOM has no span to insert after.
  EXPECT_EQ(InsertAfter(o, o.doc->CreateElement(u"nospan"), fresh), "<refused>");
}

TEST(InsertNode, NoLineFeedAfterACarriageReturn) {
  // A text ending in a carriage return, and after it a text beginning with a line feed: the two
  // would read as one line break.
  Opened o = Open("<a>x\r<?p?></a>");
  xml::Node* text = TextNode(o);
  // The carriage return ending x followed by the line feed starting the new text would read as one
  // line break. Moving the line feed to the end avoids that.
  EXPECT_EQ(InsertAfter(o, text, o.doc->CreateText(u"\ny")), "<refused>");
  EXPECT_EQ(InsertAfter(o, text, o.doc->CreateText(u"y\n")), "<a>x\ry\n<?p?></a>");
  Opened next = Open("<?xml version='1.1'?><a>x\r<?p?></a>");
  EXPECT_EQ(InsertAfter(next, TextNode(next), next.doc->CreateText(u"\x85y")), "<refused>");
}

TEST(InsertNode, TextBesideTheInsertionGetsNoLineBreak) {
  Opened o = Open("<t>\n  <p>\n    <r/>tail</p>\n</t>");
  // Inserted text is escaped and joins the following text without a line break. An element gets
  // the line break and indentation of r's line.
  EXPECT_EQ(InsertAfter(o, Element(o, "r"), o.doc->CreateText(u"a<b")), "<t>\n  <p>\n    <r/>a&lt;btail</p>\n</t>");
  EXPECT_EQ(InsertAfter(o, Element(o, "r"), o.doc->CreateElement(u"n")), "<t>\n  <p>\n    <r/>\n    <n/>tail</p>\n</t>");
  EXPECT_EQ(InsertAfter(o, Element(o, "p"), o.doc->CreateText(u"x")), "<refused>")
      << "the line break after <p> would join the new text";
}

TEST(Serialize, CompactForms) {
  Opened o = Open("<r/>");
  xml::Document& d = *o.doc;
  // Attributes are set in the order bb, a, c, but the expected output lists them a, c, bb.
  xml::Node* e = d.CreateElement(u"e");
  e->SetAttribute(u"bb", u"2");
  e->SetAttribute(u"a", u"1");
  e->SetAttribute(u"c", u"x\ty");
  e->AppendChild(d.CreateText(u"t&"));
  e->AppendChild(d.CreateCData(u"c<"));
  e->AppendChild(d.CreateProcessingInstruction(u"pi", u""));
  e->AppendChild(d.CreateProcessingInstruction(u"pi", u"data"));
  e->AppendChild(d.CreateComment(u"k"));
  xml::Node* inner = e->AppendChild(d.CreateElement(u"i"));
  // An element with an empty text child is written with an end tag, while z, which has no
  // children, is written as an empty-element tag.
  inner->AppendChild(d.CreateText(u""));
  e->AppendChild(d.CreateElement(u"z"));
  EXPECT_EQ(A(SerializeNode(e)),
            "<e a=\"1\" c=\"x&#9;y\" bb=\"2\">t&amp;<![CDATA[c<]]><?pi?><?pi data?><!--k--><i></i><z/></e>");
  // An attribute node, the document node and null all serialize to an empty string.
  EXPECT_EQ(SerializeNode(d.DocumentElement()->SetAttribute(u"q", u"v")), u"");
  EXPECT_EQ(SerializeNode(d.Root()), u"");
  EXPECT_EQ(SerializeNode(nullptr), u"");
}

TEST(Serialize, DeepTreeWithoutRecursion) {
  xml::Document d;
  // A chain this deep checks that serialization does not use the call stack for each level.
  constexpr int kDepth = 100000;
  // Built from the leaf up, each new element taking the chain so far as its child.
  xml::Node* top = d.CreateElement(u"d");
  for (int i = 1; i < kDepth; ++i) {
    xml::Node* parent = d.CreateElement(u"d");
    parent->AppendChild(top);
    top = parent;
  }
  const std::u16string s = SerializeNode(top);
  // Each of the 99999 outer elements adds "<d>" and "</d>", 7 characters, and the innermost adds
  // "<d/>", giving 699997.
  EXPECT_EQ(s.size(), static_cast<std::size_t>(kDepth - 1) * 7 + 4);
}

TEST(Helpers, LineBreakAndIndent) {
  // The first line break found sets the style. With no line break in the text, a line feed is
  // used.
  EXPECT_EQ(DetectLineBreak(u"a\r\nb\nc"), u"\r\n");
  EXPECT_EQ(DetectLineBreak(u"a\nb\r\nc"), u"\n");
  EXPECT_EQ(DetectLineBreak(u"abc"), u"\n");
  EXPECT_EQ(DetectLineBreak(u"\n"), u"\n");
  const std::u16string text = u"<a>\n \t <b/> x\n<c/>";
  // Offset 7 is the "<" of b, on the line whose indentation is the blank, tab and blank after the
  // first line feed.
  EXPECT_EQ(LineIndentAt(text, 7), u" \t ");
  EXPECT_EQ(LineIndentAt(text, 11), u" \t ") << "the line's indentation wherever the offset is on it";
  EXPECT_EQ(LineIndentAt(text, 0), u"");
  // Offset 14 is the "<" of c, whose line has no indentation.
  EXPECT_EQ(LineIndentAt(text, 14), u"");
  EXPECT_EQ(LineIndentAt(text, 3), u" \t ") << "a line break at the offset itself begins the line after it";
}

}  // namespace
}  // namespace quorin::test
