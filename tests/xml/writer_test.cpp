/*
 * Builds trees through Document's factory methods and checks the exact UTF-8 text the writer
 * gives, including how content that cannot be written literally is altered so the output reads
 * back. For parsed documents, a second parse of the output must serialise to the same string.
 */
#include <gtest/gtest.h>

#include <string>

#include "xml/Dom.h"
#include "xml/Reader.h"
#include "xml/Writer.h"

namespace {

using xml::Document;
using xml::Node;

TEST(Writer, EscapesWhatMustBeEscaped) {
  Document doc;
  Node* e = doc.Root()->AppendChild(doc.CreateElement(u"e"));
  e->SetAttribute(u"a", u"<&>\"'\t\n\r");
  e->AppendChild(doc.CreateText(u"<&>\"'\r]]>"));
  // Attribute values escape <, &, the double quote and tab, LF and CR. Text also escapes >, which
  // breaks "]]>", and writes CR as &#xD; so line-end normalisation cannot turn it into LF.
  EXPECT_EQ(xml::SerializeNode(*e), "<e a=\"&lt;&amp;>&quot;'&#x9;&#xA;&#xD;\">&lt;&amp;&gt;\"'&#xD;]]&gt;</e>");
  EXPECT_EQ(xml::SerializeDocument(doc), "<?xml version=\"1.0\"?>\n" + xml::SerializeNode(*e));
}

TEST(Writer, KeepsValuesThatCannotBeWrittenAsTheyAreWellFormed) {
  Document doc;
  Node* e = doc.Root()->AppendChild(doc.CreateElement(u"e"));
  e->AppendChild(doc.CreateComment(u"a--b-"));
  e->AppendChild(doc.CreateCData(u"x]]>y"));
  e->AppendChild(doc.CreateProcessingInstruction(u"p", u"a?>b"));
  e->AppendChild(doc.CreateProcessingInstruction(u"q", u""));
  e->AppendChild(doc.CreateElement(u"empty"));
  Node* withEmptyText = e->AppendChild(doc.CreateElement(u"t"));
  withEmptyText->AppendChild(doc.CreateText(u""));
  std::string out = xml::SerializeNode(*e);
  // Hyphens in a comment are spaced apart, CDATA holding "]]>" is split into two sections, "?>" in
  // PI data gets a space, an empty PI has no trailing space, and an empty text child keeps the end
  // tag.
  EXPECT_EQ(out, "<e><!--a- -b- --><![CDATA[x]]]]><![CDATA[>y]]><?p a? >b?><?q?><empty/><t></t></e>");
  auto back = xml::ParseDocument(out);
  ASSERT_TRUE(back.document) << back.error;
}

TEST(Writer, NonAsciiAndSurrogatesAsUtf8) {
  Document doc;
  Node* e = doc.Root()->AppendChild(doc.CreateElement(u"\u00e9l"));
  e->AppendChild(doc.CreateText(u"\u20ac\U0001F600"));
  EXPECT_EQ(xml::SerializeNode(*e), "<\xC3\xA9l>\xE2\x82\xAC\xF0\x9F\x98\x80</\xC3\xA9l>");
}

// Parse, serialise, parse again: the two trees are equal, and serialising again is stable.
TEST(Writer, RoundTrips) {
  const char* docs[] = {
      "<a/>",
      "<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e 'x&#13;y'>]><!--c--><a k='1' j='&#9;&#10;&#13;'>&e;<b>t&#13;</b><![CDATA[<]]><?p d?></a><?q?>",
      "<a>&#32;<b/>&#10;</a>",
      "<?xml version='1.1'?><a b='&#1;&#x85;'>&#x7F;&#x2028;\xC2\xA0</a>",
      "<a>\xF0\x9F\x98\x80 &lt;&gt;&amp;&apos;&quot;</a>",
  };
  for (const char* d : docs) {
    auto first = xml::ParseDocument(d);
    ASSERT_TRUE(first.document) << d << ": " << first.error;
    std::string once = xml::SerializeDocument(*first.document);
    auto second = xml::ParseDocument(once);
    ASSERT_TRUE(second.document) << once << ": " << second.error;
    EXPECT_EQ(xml::SerializeDocument(*second.document), once) << d;
    EXPECT_EQ(second.document->Version(), first.document->Version());
  }
}

}  // namespace
