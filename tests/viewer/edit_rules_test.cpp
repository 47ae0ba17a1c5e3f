// The words, questions and node rules of edit mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/viewer/edit_support.h"
#include "viewer/core/DeletionSet.h"
#include "viewer/core/EditRules.h"

namespace quorin {
namespace {

using edittest::A;
using edittest::Element;
using edittest::Open;
using edittest::U;

// Edit mode shows " EDIT MODE", and " MODIFIED" appears only outside it. A modified document
// appends " *" in either case, and neither state gives an empty text.
TEST(EditRules, EditStateText) {
  EXPECT_EQ(EditStateText(true, true), u" EDIT MODE *");
  EXPECT_EQ(EditStateText(true, false), u" EDIT MODE");
  EXPECT_EQ(EditStateText(false, true), u" MODIFIED *");
  EXPECT_EQ(EditStateText(false, false), u"");
}

TEST(EditRules, QuestionTexts) {
  // The quoted name is what follows the last backslash, slash or drive colon, or the whole path
  // when none appears.
  EXPECT_EQ(CloseQuestionText(u"C:\\data\\orders.xml"), u"Save changes to \"orders.xml\" before closing?");
  EXPECT_EQ(CloseQuestionText(u"Z:/tmp/a b.xml"), u"Save changes to \"a b.xml\" before closing?");
  EXPECT_EQ(CloseQuestionText(u"D:plain.xml"), u"Save changes to \"plain.xml\" before closing?");
  EXPECT_EQ(CloseQuestionText(u"plain.xml"), u"Save changes to \"plain.xml\" before closing?");
  // The column name and the value count are inserted as given.
  EXPECT_EQ(DeleteColumnQuestionText(u"item.price", 12), u"Delete column \"item.price\" (12 value(s))?");

  // The root holds one node of each kind that gets a name or a marker.
  auto d = Open("<r a='1'><x>t</x><!--c--><![CDATA[d]]>text</r>");
  xml::Node* r = d.Root();
  // Attributes and elements are named by their own names. Comment, CDATA and text nodes get fixed
  // markers.
  EXPECT_EQ(DeleteRowQuestionText(r->Attribute(u"a")), u"Delete row \"a\"?");
  EXPECT_EQ(DeleteRowQuestionText(Element(d, u"x")), u"Delete row \"x\"?");
  xml::Node* comment = Element(d, u"x")->NextSibling();
  EXPECT_EQ(DeleteRowQuestionText(comment), u"Delete row \"#COMMENT\"?");
  EXPECT_EQ(DeleteRowQuestionText(comment->NextSibling()), u"Delete row \"#CDATA\"?");
  EXPECT_EQ(DeleteRowQuestionText(comment->NextSibling()->NextSibling()), u"Delete row \"#TEXT\"?");
}

TEST(EditRules, KeyMatchesHeader) {
  struct Case {
    const char16_t* header;
    const char16_t* key;
    bool matches;
  } cases[] = {
      {u"color", u"color", true}, {u"item.color", u"color", true}, {u"a.b.color", u"color", true},
      {u"itemcolor", u"color", false}, {u"color.x", u"color", false}, {u"Color", u"color", false},
      {u".", u"", false},          {u"", u"", true},               {u"olor", u"color", false},
  };
  // "item.color" and "a.b.color" match the key "color", while "itemcolor", "color.x", "olor" and
  // "Color" do not, so case counts. Two empty strings match, but "." and an empty key do not.
  for (const Case& c : cases) {
    EXPECT_EQ(KeyMatchesHeader(c.header, c.key), c.matches) << A(c.header) << " / " << A(c.key);
  }
}

TEST(EditRules, AncestorsAndTheMinimalDeletionSet) {
  auto d = Open("<r><a x='1'><b/></a><c/></r>");
  xml::Node* a = Element(d, u"a");
  xml::Node* b = Element(d, u"b");
  xml::Node* c = Element(d, u"c");
  xml::Node* x = a->Attribute(u"x");
  // IsAncestorOrSelf(p, n) holds when n is p or lies below it, and an attribute counts as below
  // its element. A null p never holds.
  EXPECT_TRUE(IsAncestorOrSelf(a, b));
  EXPECT_TRUE(IsAncestorOrSelf(a, x));
  EXPECT_TRUE(IsAncestorOrSelf(d.Root(), x));
  EXPECT_TRUE(IsAncestorOrSelf(x, x));
  EXPECT_FALSE(IsAncestorOrSelf(x, a));
  EXPECT_FALSE(IsAncestorOrSelf(b, a));
  EXPECT_FALSE(IsAncestorOrSelf(c, b));
  EXPECT_FALSE(IsAncestorOrSelf(nullptr, b));

  // The set keeps only nodes that no other member covers, in the order they joined.
  TDeletionSet set;
  set.AddUniqueAncestor(b);
  set.AddUniqueAncestor(c);
  set.AddUniqueAncestor(x);
  set.AddUniqueAncestor(b);  // twice: once
  EXPECT_EQ(set.Members(), (TDOMNodeArray{b, c, x}));
  // Adding an ancestor removes the members it covers, and the ancestor joins last.
  set.AddUniqueAncestor(a);  // covers b and x, which leave; c keeps its place
  EXPECT_EQ(set.Members(), (TDOMNodeArray{c, a}));
  set.AddUniqueAncestor(x);  // covered by a
  set.AddUniqueAncestor(b);
  // Null and the document node are ignored, and covered nodes do not join.
  set.AddUniqueAncestor(nullptr);
  set.AddUniqueAncestor(d.dom->Root());
  EXPECT_EQ(set.Members(), (TDOMNodeArray{c, a}));
  set.AddUniqueAncestor(d.Root());  // the document element covers everything
  EXPECT_EQ(set.Members(), (TDOMNodeArray{d.Root()}));
  EXPECT_EQ(set.Count(), 1u);
}

// The set as the plain quadratic walk over its members builds it: each new node is dropped when a
// member covers it, and otherwise removes the members below it and goes last.
TDOMNodeArray PlainMinimalSet(const TDOMNodeArray& nodes) {
  // This reference builds the set from scratch for each new node, so the cost is quadratic in the
  // members.
  TDOMNodeArray set;
  for (xml::Node* node : nodes) {
    // Null and the document node never join, just as TDeletionSet ignores them.
    if (node == nullptr || node->Type() == xml::NodeType::Document) continue;
    bool covered = false;
    // A node that any member covers is dropped.
    for (xml::Node* member : set) covered = covered || IsAncestorOrSelf(member, node);
    if (covered) continue;
    // The members under the new node leave, the others keep their order, and the new node goes
    // last.
    TDOMNodeArray kept;
    for (xml::Node* member : set) {
      if (!IsAncestorOrSelf(node, member)) kept.push_back(member);
    }
    kept.push_back(node);
    set = kept;
  }
  return set;
}

TEST(EditRules, TheDeletionSetAgreesWithThePlainWalkOnAnyOrder) {
  auto d = Open("<r><a x='1' y='2'><b z='3'><c/>t</b><e/></a><f w='4'><g/></f><!--n--></r>");
  // The walk is breadth-first: each node appends its attributes, then its children, to the list
  // the loop is still reading.
  TDOMNodeArray nodes{d.dom->Root()};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    for (std::size_t k = 0; k < nodes[i]->AttributeCount(); ++k) nodes.push_back(nodes[i]->AttributeAt(k));
    for (xml::Node* child = nodes[i]->FirstChild(); child != nullptr; child = child->NextSibling()) nodes.push_back(child);
  }
  // The 7 elements are r, a, b, c, e, f and g, and the 4 attributes are x, y, z and w.
  ASSERT_EQ(nodes.size(), 14u);  // the document, 7 elements, a text, a comment, 4 attributes
  // A fixed seed and a linear congruential step make every run draw the same 2000 rounds. The
  // shift by 8 drops the low bits, which repeat with short periods.
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::size_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::size_t>(seed >> 8) % bound;
  };
  for (int round = 0; round < 2000; ++round) {
    TDOMNodeArray added;
    // Each round adds 1 to 12 nodes. About one draw in eight is null, and repeats of a node are
    // allowed.
    const std::size_t length = 1 + next(12);
    for (std::size_t i = 0; i < length; ++i) added.push_back(next(8) == 0 ? nullptr : nodes[next(nodes.size())]);
    TDeletionSet set;
    for (xml::Node* node : added) set.AddUniqueAncestor(node);
    // The members and their order must equal the reference's for every round.
    ASSERT_EQ(set.Members(), PlainMinimalSet(added)) << "round " << round;
  }
}

TEST(EditRules, ResolveCellTarget) {
  // p carries a key and a value, q also has a child element, s has a value but no key, and t holds
  // text.
  auto d = Open("<r><p k='color' v='red'/><q k='size' v='2'><z/></q><s v='1'/><t>text</t><!--n--></r>");
  xml::Node* p = Element(d, u"p");
  xml::Node* pv = p->Attribute(u"v");
  xml::Node* pk = p->Attribute(u"k");
  xml::Node* qv = Element(d, u"q")->Attribute(u"v");
  xml::Node* sv = Element(d, u"s")->Attribute(u"v");
  xml::Node* t = Element(d, u"t");
  xml::Node* comment = t->NextSibling();

  // Here p's key "color" matches "color" and "r.color". The header "v" does not match it, and a
  // table that is not flat keeps the attribute.
  const TXmlCellRef pvRef{TXmlCellKind::ckAttribute, pv};
  // The key-value element goes whole only in a FLAT table whose header names its key.
  EXPECT_EQ(ResolveCellTarget(pvRef, u"color", true), p);
  EXPECT_EQ(ResolveCellTarget(pvRef, u"r.color", true), p);
  EXPECT_EQ(ResolveCellTarget(pvRef, u"v", true), pv);
  EXPECT_EQ(ResolveCellTarget(pvRef, u"color", false), pv);
  // The key attribute itself stays a plain attribute target.
  EXPECT_EQ(ResolveCellTarget({TXmlCellKind::ckAttribute, pk}, u"color", true), pk);
  EXPECT_EQ(ResolveCellTarget({TXmlCellKind::ckAttribute, qv}, u"size", true), qv);  // has a child element
  EXPECT_EQ(ResolveCellTarget({TXmlCellKind::ckAttribute, sv}, u"v", true), sv);      // no "k"

  // An ckElementText cell resolves to its element, while a ckText cell stays the text node.
  EXPECT_EQ(ResolveCellTarget({TXmlCellKind::ckElementText, t->FirstChild()}, u"t", false), t);
  EXPECT_EQ(ResolveCellTarget({TXmlCellKind::ckText, t->FirstChild()}, u"Value", false), t->FirstChild());
  EXPECT_EQ(ResolveCellTarget({TXmlCellKind::ckComment, comment}, u"Value", false), comment);
  // A ckNone cell or a null node resolves to null.
  EXPECT_EQ(ResolveCellTarget({TXmlCellKind::ckNone, t}, u"Key", false), nullptr);
  EXPECT_EQ(ResolveCellTarget({TXmlCellKind::ckAttribute, nullptr}, u"x", false), nullptr);
}

TEST(EditRules, ClearCloneValuesKeepsNamesAndStructure) {
  auto d = Open("<r><row id='7' name='x'>text<![CDATA[c]]><!--n--><?pi data?><sub a='1'>deep</sub></row></r>");
  xml::Node* row = Element(d, u"row");
  // The row is cloned before clearing, so the original can be checked afterwards.
  xml::Node* copy = d.dom->CloneNode(row);
  ClearCloneValues(copy);
  // Attributes, CDATA, the comment, the processing-instruction data and the text are all emptied,
  // and the empty text node writes nothing. Names, node kinds and nesting remain.
  EXPECT_EQ(xml::SerializeNode(*copy), "<row id=\"\" name=\"\"><![CDATA[]]><!----><?pi?><sub a=\"\"></sub></row>");
  // The original is untouched.
  EXPECT_EQ(row->Attribute(u"id")->Value(), u"7");
}

TEST(EditRules, ClearCloneValuesOnADeepCopy) {
  std::string xml;
  // The elements are nested 100000 deep, each with an attribute, and the innermost holds 'x'.
  // Parsing and clearing must both get through that depth.
  constexpr int kDepth = 100000;
  for (int i = 0; i < kDepth; ++i) xml += "<e a='1'>";
  xml += "x";
  for (int i = 0; i < kDepth; ++i) xml += "</e>";
  auto d = Open(xml);
  ClearCloneValues(d.Root());
  // The walk descends to the innermost element, whose attribute and text child must both be empty.
  xml::Node* n = d.Root();
  while (n->FirstChild() != nullptr && n->FirstChild()->Type() == xml::NodeType::Element) n = n->FirstChild();
  EXPECT_EQ(n->Attribute(u"a")->Value(), u"");
  EXPECT_EQ(n->FirstChild()->Value(), u"");
}

}  // namespace
}  // namespace quorin
