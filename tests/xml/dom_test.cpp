/*
 * Exercises the DOM directly: trees are built with AppendChild, InsertBefore and RemoveChild and
 * their sibling and parent links are checked after each change. Other tests cover the calls a tree
 * refuses, the order attributes are kept in and how an existing attribute is replaced, and the
 * name, value and text content of each node kind. Documents come either from Document's create
 * methods or from ParseDocument. ImportNode and CloneNode copies are compared by serialising them,
 * and are shown to outlive the document they came from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/Dom.h"
#include "xml/Reader.h"
#include "xml/Writer.h"

namespace {

using xml::Document;
using xml::Node;
using xml::NodeType;

// Lists the children's names in order; text children appear as "#text".
std::vector<std::u16string> ChildNames(const Node* n) {
  std::vector<std::u16string> names;
  for (const Node* c = n->FirstChild(); c; c = c->NextSibling()) names.emplace_back(c->Name());
  return names;
}

TEST(Dom, AppendInsertRemoveKeepSiblingLinks) {
  Document doc;
  Node* root = doc.Root()->AppendChild(doc.CreateElement(u"r"));
  Node* a = root->AppendChild(doc.CreateElement(u"a"));
  Node* c = root->AppendChild(doc.CreateElement(u"c"));
  // InsertBefore puts the node directly before the reference and returns it, giving first, a, b,
  // c.
  Node* b = root->InsertBefore(doc.CreateElement(u"b"), c);
  Node* first = root->InsertBefore(doc.CreateElement(u"first"), a);
  EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"first", u"a", u"b", u"c"}));
  EXPECT_EQ(root->FirstChild(), first);
  EXPECT_EQ(root->LastChild(), c);
  EXPECT_EQ(c->PreviousSibling(), b);
  EXPECT_EQ(first->PreviousSibling(), nullptr);

  // Removing the last child and then the first shows both ends of the list being relinked.
  EXPECT_EQ(root->RemoveChild(c), c);  // last
  EXPECT_EQ(root->LastChild(), b);
  EXPECT_EQ(root->RemoveChild(first), first);  // first
  EXPECT_EQ(root->FirstChild(), a);
  EXPECT_EQ(a->PreviousSibling(), nullptr);
  EXPECT_EQ(root->RemoveChild(b), b);
  EXPECT_EQ(root->RemoveChild(a), a);
  EXPECT_FALSE(root->HasChildNodes());
  EXPECT_EQ(root->LastChild(), nullptr);
  // Removed nodes stay valid and detached.
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a->NextSibling(), nullptr);
  EXPECT_EQ(a->Name(), u"a");
  // A node that is no longer a child cannot be removed again; the call gives nullptr.
  EXPECT_EQ(root->RemoveChild(a), nullptr);
}

TEST(Dom, AppendMovesANodeAndRefusesCycles) {
  Document doc;
  Node* r = doc.Root()->AppendChild(doc.CreateElement(u"r"));
  Node* x = r->AppendChild(doc.CreateElement(u"x"));
  Node* y = r->AppendChild(doc.CreateElement(u"y"));
  Node* inner = x->AppendChild(doc.CreateElement(u"inner"));
  // Appending a node that already has a parent moves it, leaving x empty.
  EXPECT_EQ(y->AppendChild(inner), inner);  // moved from x to y
  EXPECT_FALSE(x->HasChildNodes());
  EXPECT_EQ(inner->Parent(), y);

  // Each refused call returns nullptr and leaves the tree as it was, as the final child list
  // shows.
  EXPECT_EQ(inner->AppendChild(r), nullptr);  // an ancestor
  EXPECT_EQ(r->AppendChild(r), nullptr);      // itself
  Node* text = r->AppendChild(doc.CreateText(u"t"));
  EXPECT_EQ(text->AppendChild(doc.CreateElement(u"z")), nullptr);  // text has no children
  // SetAttribute returns the attribute node, which AppendChild then refuses as a child.
  Node* attr = r->SetAttribute(u"k", u"v");
  EXPECT_EQ(y->AppendChild(attr), nullptr);
  Document other;
  EXPECT_EQ(r->AppendChild(other.CreateElement(u"foreign")), nullptr);
  EXPECT_EQ(r->InsertBefore(doc.CreateElement(u"q"), inner), nullptr);  // reference not a child
  EXPECT_EQ(ChildNames(r), (std::vector<std::u16string>{u"x", u"y", u"#text"}));
}

TEST(Dom, AttributesAreSortedByLengthThenCodeUnits) {
  Document doc;
  Node* e = doc.CreateElement(u"e");
  for (const char16_t* n : {u"zz", u"b", u"aaa", u"a", u"B", u"ab", u"\u00e9"}) e->SetAttribute(n, n);
  std::vector<std::u16string> order;
  for (std::size_t i = 0; i < e->AttributeCount(); ++i) order.emplace_back(e->AttributeAt(i)->Name());
  EXPECT_EQ(order, (std::vector<std::u16string>{u"B", u"a", u"b", u"\u00e9", u"ab", u"zz", u"aaa"}));
  // Seven attributes occupy indexes 0 to 6, so index 7 gives nullptr.
  EXPECT_EQ(e->AttributeAt(7), nullptr);
  EXPECT_EQ(e->Attribute(u"ab")->Value(), u"ab");
  EXPECT_EQ(e->Attribute(u"ab")->OwnerElement(), e);
  EXPECT_EQ(e->Attribute(u"missing"), nullptr);

  // SetAttribute on an existing name returns that same attribute with its new value, and the count
  // stays at 7.
  Node* ab = e->SetAttribute(u"ab", u"changed");  // existing: value replaced, no new node
  EXPECT_EQ(e->AttributeCount(), 7u);
  EXPECT_EQ(ab->Value(), u"changed");
  EXPECT_TRUE(e->RemoveAttribute(u"ab"));
  EXPECT_FALSE(e->RemoveAttribute(u"ab"));
  // A removed attribute loses its owner but keeps its value.
  EXPECT_EQ(ab->OwnerElement(), nullptr);
  EXPECT_EQ(ab->Value(), u"changed");
  EXPECT_EQ(e->AttributeCount(), 6u);
  EXPECT_EQ(e->Attribute(u"zz")->Name(), u"zz");
  // A text node cannot hold attributes.
  EXPECT_EQ(doc.CreateText(u"t")->SetAttribute(u"a", u"b"), nullptr);
}

TEST(Dom, NamesValuesAndTextContent) {
  auto r = xml::ParseDocument("<?xml version='1.0'?><!DOCTYPE a><a x='1'>one<b>two<![CDATA[three]]></b><!--c--><?p d?></a>");
  ASSERT_TRUE(r.document) << r.error;
  Document& doc = *r.document;
  Node* a = doc.DocumentElement();
  ASSERT_TRUE(a);
  // TextContent joins the text and CDATA below the element and leaves out the comment and
  // processing instruction.
  EXPECT_EQ(a->TextContent(), u"onetwothree");
  EXPECT_EQ(doc.Root()->Name(), u"#document");
  EXPECT_EQ(doc.Root()->TextContent(), u"");
  // The DOCTYPE is the document root's first child, with type number 10.
  Node* dt = doc.Root()->FirstChild();
  EXPECT_EQ(dt->Type(), NodeType::DocumentType);
  EXPECT_EQ(dt->TypeNumber(), 10);
  EXPECT_EQ(dt->Name(), u"a");
  EXPECT_EQ(dt->TextContent(), u"");
  Node* text = a->FirstChild();
  EXPECT_EQ(text->Name(), u"#text");
  EXPECT_EQ(text->Parent(), a);
  Node* cdata = a->FirstChild()->NextSibling()->LastChild();
  EXPECT_EQ(cdata->Name(), u"#cdata-section");
  Node* comment = a->FirstChild()->NextSibling()->NextSibling();
  EXPECT_EQ(comment->Name(), u"#comment");
  EXPECT_EQ(comment->TextContent(), u"c");
  Node* pi = a->LastChild();
  EXPECT_EQ(pi->Name(), u"p");
  EXPECT_EQ(pi->Value(), u"d");
  EXPECT_EQ(a->Attribute(u"x")->TextContent(), u"1");

  text->SetValue(u"ONE");
  EXPECT_EQ(a->TextContent(), u"ONEtwothree");
  // SetValue on an element has no effect; its Value stays empty.
  a->SetValue(u"ignored");
  EXPECT_EQ(a->Value(), u"");
  EXPECT_EQ(text->OwnerDocument(), &doc);
}

TEST(Dom, ImportCopiesDeeplyAcrossDocuments) {
  auto r = xml::ParseDocument("<a k='v' j='w'><b>t<c/></b><!--x--></a>");
  ASSERT_TRUE(r.document);
  Node* a = r.document->DocumentElement();
  auto target = std::make_unique<Document>();
  Node* copy = target->ImportNode(a);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->OwnerDocument(), target.get());
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_EQ(target->Root()->AppendChild(copy), copy);
  // The source document is freed before the copy is serialised, so the copy must not depend on it.
  r.document.reset();  // the copy owns its strings
  // Attributes serialise in their sorted order, j before k, whatever their order in the source.
  EXPECT_EQ(xml::SerializeNode(*copy), "<a j=\"w\" k=\"v\"><b>t<c/></b><!--x--></a>");
  EXPECT_EQ(copy->Attribute(u"k")->OwnerElement(), copy);

  Node* clone = target->CloneNode(copy);
  EXPECT_NE(clone, copy);
  EXPECT_EQ(xml::SerializeNode(*clone), xml::SerializeNode(*copy));
  // The clone is deep: changing its text leaves the copy's text as "t".
  clone->FirstChild()->FirstChild()->SetValue(u"changed");
  EXPECT_EQ(copy->FirstChild()->FirstChild()->Value(), u"t");
  // Importing a document root is refused.
  EXPECT_EQ(target->ImportNode(target->Root()), nullptr);
}

TEST(Dom, NewDocumentTakesAnyImportedNodeButAnAttribute) {
  auto r = xml::ParseDocument("<!DOCTYPE a><a k='v'>text<![CDATA[c]]><!--m--><?p d?></a>");
  ASSERT_TRUE(r.document);
  Node* a = r.document->DocumentElement();
  // The sources are the DOCTYPE and every child of a: its text, CDATA, comment and processing
  // instruction.
  std::vector<const Node*> sources{r.document->Root()->FirstChild()};
  for (const Node* c = a->FirstChild(); c; c = c->NextSibling()) sources.push_back(c);
  for (const Node* s : sources) {
    Document fresh;
    Node* imported = fresh.ImportNode(s);
    ASSERT_TRUE(imported);
    EXPECT_EQ(fresh.Root()->AppendChild(imported), imported) << s->TypeNumber();
    EXPECT_EQ(imported->Type(), s->Type());
    EXPECT_EQ(imported->Value(), s->Value());
  }
  Document fresh;
  Node* attr = fresh.ImportNode(a->Attribute(u"k"));
  ASSERT_TRUE(attr);
  EXPECT_EQ(attr->OwnerElement(), nullptr);
  // An imported attribute has no owner and cannot become a child of the root.
  EXPECT_EQ(fresh.Root()->AppendChild(attr), nullptr);
}

TEST(Dom, VersionDefaultsToOneZero) {
  Document doc;
  EXPECT_EQ(doc.Version(), u"1.0");
  doc.SetVersion(u"1.1");
  EXPECT_EQ(doc.Version(), u"1.1");
}

}  // namespace
