// Edits of the text and the DOM in step: each success leaves a text that parses to the edited DOM
// and changes nothing else of the text; each refusal leaves both untouched.
#include <gtest/gtest.h>

#include <string>

#include "tests/viewer/edit_support.h"
#include "viewer/core/EditDocument.h"
#include "viewer/core/EditRules.h"

namespace quorin {
namespace {

using edittest::A;
using edittest::Doc;
using edittest::Element;
using edittest::ExpectTextMatchesDom;
using edittest::Open;
using edittest::U;

// Commits `value` to a cell and gives the new text ("<refused>" when the text is unchanged).
struct CommitCase {
  // The source text of the case. Open parses it and builds its spans.
  const char* xml;
  const char* element;       // the element whose attribute or only child is edited
  const char16_t* attribute;  // null: the element's only child
  const char16_t* value;
  // The result CommitValueInStep must return for this case.
  TValueCommit outcome;
  const char* text;  // the text afterwards
};

// Element takes its name as UTF-8 through U, and the named attribute becomes an attribute cell.
// Otherwise MakeCellRef of the element gives the cell.
TXmlCellRef RefOf(const Doc& d, const CommitCase& c) {
  xml::Node* e = Element(d, U(c.element));
  if (c.attribute != nullptr) return {TXmlCellKind::ckAttribute, e->Attribute(c.attribute)};
  return MakeCellRef(e);
}

TEST(EditDocument, CommitValue) {
  // The single-quoted attribute keeps its quote character: '"' stays raw, while apostrophes and
  // '&' become references. New element text replaces the old text together with its line breaks
  // and indentation. CDATA stays CDATA with '&' raw, but "]]>" inside it is refused. An equal
  // value is Unchanged, and an empty value is still written.
  const CommitCase cases[] = {
      {"<r>\n  <v a=\"1\" b='2'>\n  5\n</v>\n</r>", "v", u"b", u"say \"x\" & 'y'", TValueCommit::Written,
       "<r>\n  <v a=\"1\" b='say \"x\" &amp; &apos;y&apos;'>\n  5\n</v>\n</r>"},
      {"<r>\n  <v a=\"1\">\n  5\n</v>\n</r>", "v", nullptr, u"6<", TValueCommit::Written,
       "<r>\n  <v a=\"1\">6&lt;</v>\n</r>"},
      {"<r><v><![CDATA[a<b]]></v></r>", "v", nullptr, u"x & y", TValueCommit::Written,
       "<r><v><![CDATA[x & y]]></v></r>"},
      {"<r><v><![CDATA[a]]></v></r>", "v", nullptr, u"x]]>y", TValueCommit::TextRefused,
       "<r><v><![CDATA[a]]></v></r>"},
      {"<r><v a='1'/></r>", "v", u"a", u"1", TValueCommit::Unchanged, "<r><v a='1'/></r>"},
      {"<r><v a='1'/></r>", "v", u"a", u"", TValueCommit::Written, "<r><v a=''/></r>"},
  };
  for (const CommitCase& c : cases) {
    SCOPED_TRACE(c.xml);
    Doc d = Open(c.xml);
    const TXmlCellRef ref = RefOf(d, c);
    // Each case checks the outcome, the exact new text, and that this text reparses to the edited
    // DOM.
    EXPECT_EQ(CommitValueInStep(d.text, d.spans, ref, c.value), c.outcome);
    EXPECT_EQ(A(d.text), c.text);
    ExpectTextMatchesDom(d);
  }
}

TEST(EditDocument, CommitRefusedLeavesTheNodeAlone) {
  Doc d = Open("<r><!--note--><?pi old?></r>");
  xml::Node* comment = d.Root()->FirstChild();
  xml::Node* pi = comment->NextSibling();
  const std::u16string before = d.text;
  // A comment value holding "--" or ending in '-' is refused.
  for (const char16_t* bad : {u"a--b", u"ends-"}) {
    EXPECT_EQ(CommitValueInStep(d.text, d.spans, {TXmlCellKind::ckComment, comment}, bad), TValueCommit::TextRefused);
  }
  // A processing-instruction value containing "?>" is refused.
  EXPECT_EQ(CommitValueInStep(d.text, d.spans, {TXmlCellKind::ckProcessingInstruction, pi}, u"a?>b"),
            TValueCommit::TextRefused);
  // A ckNone cell with a null node is ReadOnly, not refused for its text.
  EXPECT_EQ(CommitValueInStep(d.text, d.spans, {TXmlCellKind::ckNone, nullptr}, u"x"), TValueCommit::ReadOnly);
  // After all four refusals, both the text and the node values are exactly as before.
  EXPECT_EQ(d.text, before);
  EXPECT_EQ(comment->Value(), u"note");
  EXPECT_EQ(pi->Value(), u"old");

  // A value that fits replaces only the instruction's data and keeps its target.
  EXPECT_EQ(CommitValueInStep(d.text, d.spans, {TXmlCellKind::ckProcessingInstruction, pi}, u"x"),
            TValueCommit::Written);
  EXPECT_EQ(A(d.text), "<r><!--note--><?pi x?></r>");
}

TEST(EditDocument, InsertRowCopyBelowAnIndentedRow) {
  // The lines end in CR LF, and rows are indented by two spaces.
  Doc d = Open("<list>\r\n  <item id=\"1\"><name>a</name></item>\r\n  <item id=\"2\"><name>b</name></item>\r\n</list>");
  xml::Node* first = Element(d, u"item");
  xml::Node* clone = nullptr;
  // The copy goes right after its source, preceded by the same CR LF and indentation. Its
  // attribute and text values are emptied, but its names and structure are kept.
  ASSERT_EQ(InsertRowCopyInStep(d.text, d.spans, first, clone), TInsertOutcome::Inserted);
  EXPECT_EQ(first->NextSibling(), clone);
  EXPECT_EQ(A(d.text),
            "<list>\r\n  <item id=\"1\"><name>a</name></item>\r\n  <item id=\"\"><name></name></item>"
            "\r\n  <item id=\"2\"><name>b</name></item>\r\n</list>");
  ExpectTextMatchesDom(d);

  // Below the last row the copy becomes the parent's last child.
  d.Rebuild();
  // After the first insert the items run 1, copy, 2, so index 2 is the original last row. Rebuild
  // first rebuilds the spans from the edited text and DOM.
  xml::Node* last = Element(d, u"item", 2);
  ASSERT_EQ(InsertRowCopyInStep(d.text, d.spans, last, clone), TInsertOutcome::Inserted);
  EXPECT_EQ(d.Root()->LastChild(), clone);
  ExpectTextMatchesDom(d);

  // The copy's attribute can be edited at once; its emptied element text has no place in the text.
  d.Rebuild();
  const std::u16string before = d.text;
  // The items now run 1, copy, 2, copy, so name index 3 is the second copy's emptied name.
  EXPECT_EQ(CommitValueInStep(d.text, d.spans, MakeCellRef(Element(d, u"name", 3)), u"new"),
            TValueCommit::TextRefused);
  EXPECT_EQ(d.text, before);
  // clone now points at the second copy, and its empty id takes the new value.
  EXPECT_EQ(CommitValueInStep(d.text, d.spans, {TXmlCellKind::ckAttribute, clone->Attribute(u"id")}, u"3"),
            TValueCommit::Written);
  ExpectTextMatchesDom(d);
}

TEST(EditDocument, InsertRefusals) {
  Doc d = Open("<r a='1'>text<x/></r>");
  xml::Node* clone = nullptr;
  const std::u16string before = d.text;
  // None of these refusals sets clone or touches the text. The serialized root shows the DOM is
  // untouched as well.
  EXPECT_EQ(InsertRowCopyInStep(d.text, d.spans, d.Root(), clone), TInsertOutcome::DocumentElement);
  EXPECT_EQ(InsertRowCopyInStep(d.text, d.spans, d.Root()->Attribute(u"a"), clone), TInsertOutcome::NotAnElementRow);
  EXPECT_EQ(InsertRowCopyInStep(d.text, d.spans, d.Root()->FirstChild(), clone), TInsertOutcome::NotAnElementRow);
  EXPECT_EQ(InsertRowCopyInStep(d.text, d.spans, nullptr, clone), TInsertOutcome::NotAnElementRow);
  EXPECT_EQ(clone, nullptr);
  EXPECT_EQ(d.text, before);
  EXPECT_EQ(xml::SerializeNode(*d.Root()), "<r a=\"1\">text<x/></r>");
}

// Deleting an element row also removes the line break and indentation in front of it, whether the
// file ends its lines in LF or in CR LF. Deleting an attribute removes the space before it.
TEST(EditDocument, DeleteRows) {
  struct Case {
    const char* xml;
    const char* element;
    const char16_t* attribute;  // null: the element itself
    bool deleted;
    const char* text;
  } cases[] = {
      {"<r>\n  <a/>\n  <b/>\n  <c/>\n</r>", "b", nullptr, true, "<r>\n  <a/>\n  <c/>\n</r>"},
      {"<r>\r\n  <a/>\r\n  <b/>\r\n</r>", "b", nullptr, true, "<r>\r\n  <a/>\r\n</r>"},
      {"<r><a x='1' y='2'/></r>", "a", u"x", true, "<r><a y='2'/></r>"},
      {"<r><a/><b/></r>", "r", nullptr, false, "<r><a/><b/></r>"},  // the document element: no parent row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    Doc d = Open(c.xml);
    xml::Node* node = Element(d, U(c.element));
    if (c.attribute != nullptr) node = node->Attribute(c.attribute);
    // The document-element case passes the document node instead, which has no parent row and is
    // refused.
    if (node == d.Root()) node = d.dom->Root();
    EXPECT_EQ(DeleteNodeInStep(d.text, d.spans, node), c.deleted);
    EXPECT_EQ(A(d.text), c.text);
    ExpectTextMatchesDom(d);
  }
  // A null node has no deletion parent.
  EXPECT_EQ(RowDeletionParent(nullptr), nullptr);
}

TEST(EditDocument, DeleteNodesAllOrNothing) {
  // Three rows: two with a value element, and a third, empty one.
  Doc d = Open("<t>\n  <i a='1' b='2'><v>1</v></i>\n  <i a='3'><v>2</v></i>\n  <i a='4'/>\n</t>");
  // Two attributes of one element touch: nothing happens.
  xml::Node* first = Element(d, u"i");
  const std::u16string before = d.text;
  // Two attributes of one element in one call are refused as a whole: the call returns false, the
  // text is unchanged and both attributes remain.
  EXPECT_FALSE(DeleteNodesInStep(d.text, d.spans, {first->Attribute(u"a"), first->Attribute(u"b")}));
  EXPECT_EQ(d.text, before);
  EXPECT_NE(first->Attribute(u"a"), nullptr);
  EXPECT_NE(first->Attribute(u"b"), nullptr);

  // One value element per row, the third row has none.
  EXPECT_TRUE(DeleteNodesInStep(d.text, d.spans, {Element(d, u"v"), nullptr, Element(d, u"v", 1)}));
  // The null entry is skipped. The two value elements go, and their parents remain as
  // open-and-close tag pairs in the text.
  EXPECT_EQ(A(d.text), "<t>\n  <i a='1' b='2'></i>\n  <i a='3'></i>\n  <i a='4'/>\n</t>");
  ExpectTextMatchesDom(d);

  d.Rebuild();
  // Attributes of two different elements can go in one call, since they do not touch.
  EXPECT_TRUE(DeleteNodesInStep(d.text, d.spans, {Element(d, u"i")->Attribute(u"a"), Element(d, u"i", 1)->Attribute(u"a")}));
  EXPECT_EQ(A(d.text), "<t>\n  <i b='2'></i>\n  <i></i>\n  <i a='4'/>\n</t>");
  ExpectTextMatchesDom(d);
}

}  // namespace
}  // namespace quorin
