/*
 * Checks the document reader on small inline inputs. A test either walks the returned tree or,
 * through Read, compares the writer's form of the root element with an expected string, so those
 * expectations also fix the writer's escaping. Refusals are checked through ParseResult: a null
 * document, a non-empty message, and a line and column counted from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "xml/Reader.h"
#include "xml/Writer.h"

namespace {

using xml::Node;
using xml::NodeType;

// Serialises the parsed document's root element (or the failure) for compact expectations.
std::string Read(const std::string& text) {
  xml::ParseResult r = xml::ParseDocument(text);
  // A refusal comes back as "error line:column message", so tests that expect one compare only the
  // first six characters; a document without an element gives "(no root)".
  if (!r.document) return "error " + std::to_string(r.line) + ":" + std::to_string(r.column) + " " + r.error;
  const Node* root = r.document->DocumentElement();
  return root ? xml::SerializeNode(*root) : std::string("(no root)");
}

TEST(Reader, OrdinaryDocument) {
  auto r = xml::ParseDocument(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- top -->\n<root a=\"1\">\n  <item id='x'>caf\xC3\xA9 &amp; &lt;tea&gt; &#65;&#x42;</item>\n"
      "  <![CDATA[<raw>]]>\n  <?pi some data?>\n  <empty/>\n</root>\n<!-- end -->");
  ASSERT_TRUE(r.document) << r.error;
  const xml::Document& doc = *r.document;
  EXPECT_EQ(doc.Version(), u"1.0");
  // Root() is the document node, not the root element; its first child being the comment shows
  // that the XML declaration does not become a node.
  const Node* first = doc.Root()->FirstChild();
  ASSERT_EQ(first->Type(), NodeType::Comment);
  EXPECT_EQ(first->Value(), u" top ");
  const Node* root = first->NextSibling();
  ASSERT_EQ(root, doc.DocumentElement());
  EXPECT_EQ(root->NextSibling()->Type(), NodeType::Comment);
  // Blank text between the children is dropped.
  const Node* item = root->FirstChild();
  ASSERT_EQ(item->Name(), u"item");
  // References are resolved into plain characters, &#65;&#x42; giving "AB", without splitting the
  // run: item keeps one text child.
  EXPECT_EQ(item->FirstChild()->Value(), u"caf\u00e9 & <tea> AB");
  EXPECT_EQ(item->FirstChild()->NextSibling(), nullptr);
  const Node* cdata = item->NextSibling();
  EXPECT_EQ(cdata->Type(), NodeType::CData);
  EXPECT_EQ(cdata->Value(), u"<raw>");
  const Node* pi = cdata->NextSibling();
  EXPECT_EQ(pi->Type(), NodeType::ProcessingInstruction);
  EXPECT_EQ(pi->Name(), u"pi");
  EXPECT_EQ(pi->Value(), u"some data");
  EXPECT_EQ(pi->NextSibling()->Name(), u"empty");
}

TEST(Reader, TextRunsAndBlankText) {
  // In "x\r\ny\tz" the line end is normalised first, so CR LF gives one space, not two, when the
  // attribute value's whitespace becomes spaces.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<a>x<!--c-->y</a>", "<a>x<!--c-->y</a>"},          // comments split text
      {"<a> <b/> </a>", "<a><b/></a>"},                     // blank runs dropped
      {"<a> x </a>", "<a> x </a>"},                          // text keeps its blanks
      {"<a>&#32;</a>", "<a>&#x20;</a>"},                     // a reference makes a run significant
      {"<a>1&amp;2&#x33;</a>", "<a>1&amp;23</a>"},          // references merge into one run
      {"<a><![CDATA[ ]]></a>", "<a><![CDATA[ ]]></a>"},    // CDATA is always a node
      {"<a><![CDATA[]]></a>", "<a><![CDATA[]]></a>"},
      {"<a>x\r\ny\rz</a>", "<a>x\ny\nz</a>"},                // line ends normalised
      {"<a b='x\r\ny\tz'/>", "<a b=\"x y z\"/>"},            // attribute value normalisation
      {"<a b='&#10;&#9;&#13;'/>", "<a b=\"&#xA;&#x9;&#xD;\"/>"},
      {"<a b='\"' c=\"'\"/>", "<a b=\"&quot;\" c=\"'\"/>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.in), c.out) << c.in;
}

TEST(Reader, InternalEntities) {
  // Character references in an entity value are expanded when it is declared, and the result is
  // parsed again where it is used. So 'v&#38;#60;w' stores "v&#60;w", which yields the "<" written
  // back as &lt;, while '&#60;b/>' stores "<b/>" and yields an element.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<!DOCTYPE a [<!ENTITY e 'v'>]><a>x&e;y</a>", "<a>xvy</a>"},
      {"<!DOCTYPE a [<!ENTITY e '<b>in</b>'>]><a>x&e;y</a>", "<a>x<b>in</b>y</a>"},
      {"<!DOCTYPE a [<!ENTITY e 'one &f;'><!ENTITY f 'two'>]><a>&e;</a>", "<a>one two</a>"},
      {"<!DOCTYPE a [<!ENTITY e 'v&#38;#60;w'>]><a>&e;</a>", "<a>v&lt;w</a>"},
      {"<!DOCTYPE a [<!ENTITY e '&#60;b/>'>]><a>&e;</a>", "<a><b/></a>"},
      {"<!DOCTYPE a [<!ENTITY e 'x\ty'>]><a b='&e;'/>", "<a b=\"x y\"/>"},
      {"<!DOCTYPE a [<!ENTITY e ' '>]><a>&e;</a>", "<a>&#x20;</a>"},
      {"<!DOCTYPE a [<!ENTITY % p '<!ENTITY e \"pe\">'> %p;]><a>&e;</a>", "<a>pe</a>"},
      {"<!DOCTYPE a [<!ENTITY e 'first'><!ENTITY e 'second'>]><a>&e;</a>", "<a>first</a>"},
      {"<!DOCTYPE a [<!ATTLIST a t NMTOKENS #IMPLIED>]><a t='  x   y '/>", "<a t=\"x y\"/>"},
      {"<!DOCTYPE a [<!ATTLIST a t CDATA 'dflt'>]><a/>", "<a/>"},  // defaults are not added
      // An external entity is never opened: a non-validating reader leaves it out.
      {"<!DOCTYPE a [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><a>[&x;]</a>", "<a>[]</a>"},
  };
  // Also fixed here: the first of two declarations of one entity wins, a parameter entity may
  // declare a general one, and a value declared NMTOKENS loses its outer and repeated spaces.
  for (const Case& c : cases) EXPECT_EQ(Read(c.in), c.out) << c.in;
}

TEST(Reader, RejectsDocumentsThatAreNotWellFormed) {
  const char* cases[] = {
      "",
      "   ",
      "<a>",
      "<a></b>",
      "<a/><b/>",
      "text<a/>",
      "<a/>text",
      "<a b='1' b='2'/>",
      "<a b='<'/>",
      "<a b=1/>",
      "<a b='1'c='2'/>",
      "<a>&undeclared;</a>",
      "<a>&amp</a>",
      "<a>& </a>",
      "<a>&#0;</a>",
      "<a>&#xD800;</a>",
      "<a>]]></a>",
      "<a><!-- a -- b --></a>",
      "<a><!-- a ---></a>",
      "<a><?xml version='1.0'?></a>",
      " <?xml version='1.0'?><a/>",
      "<?xml encoding='UTF-8'?><a/>",
      "<?xml version='2.0'?><a/>",
      "<?xml version='1.0' standalone='maybe'?><a/>",
      "<a>\x01</a>",
      "<a>\xC3</a>",
      "<a>\xC0\xAF</a>",
      "<a>\xED\xA0\x80</a>",
      "<a>\xEF\xBF\xBE</a>",
      "<1a/>",
      "<a><![CDATA[x]]</a>",
      "<!DOCTYPE a [<!ENTITY e '&e;'>]><a>&e;</a>",
      "<!DOCTYPE a [<!ENTITY e '<b>'>]><a>&e;</b></a>",
      "<!DOCTYPE a [<!ENTITY e '<'>]><a b='&e;'/>",
      "<!DOCTYPE a [<!ENTITY x SYSTEM 'x.xml'>]><a b='&x;'/>",
      "<!DOCTYPE a [<!ENTITY e 'a%b'>]><a/>",
      "<!DOCTYPE a [<!ELEMENT a (b,c|d)>]><a/>",
      "<!DOCTYPE a [<!ELEMENT a (#PCDATA|b)>]><a/>",
      "<!DOCTYPE a [<!ATTLIST a b CDATA>]><a/>",
      "<!DOCTYPE a [<!ENTITY % p '<!ELEMENT'> %p; a EMPTY>]><a/>",
      "<!DOCTYPE a><!DOCTYPE a><a/>",
      "<a/><!DOCTYPE a>",
  };
  // The set spans empty input, unclosed or mismatched tags, a second root, text outside the root,
  // bad attributes and references, "--" in comments, misplaced or incomplete XML declarations,
  // disallowed or ill-formed bytes, self-recursive or unbalanced entities, malformed DTD
  // declarations and a misplaced DOCTYPE.
  for (const char* c : cases) {
    xml::ParseResult r = xml::ParseDocument(c);
    EXPECT_FALSE(r.document) << "accepted: " << c;
    EXPECT_FALSE(r.error.empty()) << c;
  }
}

TEST(Reader, ErrorsNameLineAndColumn) {
  xml::ParseResult r = xml::ParseDocument("<a>\n  <b>\xC3\xA9</c>\n</a>");
  ASSERT_FALSE(r.document);
  EXPECT_EQ(r.line, 2);
  EXPECT_EQ(r.column, 7);
  EXPECT_NE(r.error.find("does not match"), std::string::npos) << r.error;

  // CR LF counts as one line end; column 2 is the repeated name after one space.
  r = xml::ParseDocument("<a b='1'\r\n b='2'/>");
  EXPECT_EQ(r.line, 2);
  EXPECT_EQ(r.column, 2);
}

TEST(Reader, ExternalDeclarationsAndUndeclaredEntities) {
  // A byte order mark is skipped, and an encoding name starting with a digit is refused while
  // ISO-8859-1 is read.
  struct Case {
    const char* in;
    const char* out;  // null: rejected
  } cases[] = {
      // Declarations may sit in the unread external subset: the unknown reference is left out ...
      {"<!DOCTYPE a SYSTEM 'a.dtd'><a>x&e;y</a>", "<a>xy</a>"},
      // ... unless the document says it stands alone.
      {"<?xml version='1.0' standalone='yes'?><!DOCTYPE a SYSTEM 'a.dtd'><a>&e;</a>", nullptr},
      {"<!DOCTYPE a [<!ENTITY % ext SYSTEM 'x.ent'> %ext;]><a>&e;</a>", "<a/>"},
      // After an unread parameter entity, later entity declarations are not used.
      {"<!DOCTYPE a [<!ENTITY % ext SYSTEM 'x.ent'> %ext; <!ENTITY e 'v'>]><a>[&e;]</a>", "<a>[]</a>"},
      {"<!DOCTYPE a [%undeclared;]><a/>", "<a/>"},
      {"<?xml version='1.0' standalone='yes'?><!DOCTYPE a [%undeclared;]><a/>", nullptr},
      {"<!DOCTYPE a [<!ENTITY u SYSTEM 'u' NDATA n>]><a>&u;</a>", nullptr},  // unparsed entity
      {"<!DOCTYPE a [<!ENTITY % p '<!ELEMENT a ANY>'> %p; %p;]><a/>", "<a/>"},
      {"<!DOCTYPE a [<!ENTITY % p '%p;'> %p;]><a/>", nullptr},  // '%' inside a declaration
      {"<!DOCTYPE a [<!ENTITY % p '<!ENTITY &#37; q \"%p;\">'> %p; %q;]><a/>", nullptr},
      {"\xEF\xBB\xBF<a/>", "<a/>"},
      {"<?xml version='1.0' encoding='ISO-8859-1'?><a/>", "<a/>"},
      {"<?xml version='1.0' encoding='8bit'?><a/>", nullptr},
  };
  for (const Case& c : cases) {
    // Refusals are compared by the "error " prefix only; their position and message are not the
    // subject here.
    if (c.out)
      EXPECT_EQ(Read(c.in), c.out) << c.in;
    else
      EXPECT_EQ(Read(c.in).substr(0, 6), "error ") << c.in;
  }
}

TEST(Reader, AttributesComeSortedAndUnique) {
  for (int count : {3, 40}) {
    std::string tag = "<e";
    for (int i = count - 1; i >= 0; --i) tag += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    auto r = xml::ParseDocument(tag + "/>");
    ASSERT_TRUE(r.document) << r.error;
    const Node* e = r.document->DocumentElement();
    ASSERT_EQ(e->AttributeCount(), static_cast<std::size_t>(count));
    for (std::size_t i = 1; i < e->AttributeCount(); ++i) {
      std::u16string_view a = e->AttributeAt(i - 1)->Name(), b = e->AttributeAt(i)->Name();
      // Order is by name length, then by code units: with 40 attributes "a9" precedes "a10", which
      // a plain string comparison would put after it.
      EXPECT_TRUE(a.size() < b.size() || (a.size() == b.size() && a < b));
    }
    EXPECT_EQ(e->Attribute(u"a1")->Value(), u"1");
    auto dup = xml::ParseDocument(tag + " a1='again'/>");
    EXPECT_FALSE(dup.document);
    EXPECT_NE(dup.error.find("duplicate attribute 'a1'"), std::string::npos) << dup.error;
    // For count 3 the tag "<e a2='2' a1='1' a0='0'" has 23 characters; after one space the
    // duplicate's name starts at column 25.
    EXPECT_EQ(dup.column, static_cast<int>(tag.size()) + 2);  // the second a1
  }
}

TEST(Reader, ErrorsInsideEntitiesPointAtTheReference) {
  xml::ParseResult r = xml::ParseDocument("<!DOCTYPE a [<!ENTITY e '<b>'>]>\n<a>\n  &e;</a>");
  ASSERT_FALSE(r.document);
  EXPECT_EQ(r.line, 3);
  EXPECT_EQ(r.column, 3);
  r = xml::ParseDocument("<!DOCTYPE a [<!ENTITY e '&f;'><!ENTITY f '&e;'>]>\n<a b='x&e;'/>");
  ASSERT_FALSE(r.document);
  EXPECT_NE(r.error.find("recursive"), std::string::npos) << r.error;
  EXPECT_EQ(r.line, 2);
  // e and f refer to each other; the loop is found while expanding the attribute and is reported
  // at the "&" of "x&e;", column 8.
  EXPECT_EQ(r.column, 8);
}

TEST(Reader, VersionOneOne) {
  auto r = xml::ParseDocument("<?xml version='1.1'?><a b='&#1;'>x\xC2\x85y&#x7F;</a>");
  ASSERT_TRUE(r.document) << r.error;
  EXPECT_EQ(r.document->Version(), u"1.1");
  const Node* a = r.document->DocumentElement();
  // In 1.1 the references &#1; and &#x7F; are allowed in content and in attributes, where 1.0
  // refuses &#1;.
  EXPECT_EQ(a->FirstChild()->Value(), u"x\ny\u007f");
  EXPECT_EQ(a->Attribute(u"b")->Value(), u"\u0001");
  // Literal C1 controls are 1.1's restricted characters; 1.0 takes them as they are.
  EXPECT_FALSE(xml::ParseDocument("<?xml version='1.1'?><a>\xC2\x80</a>").document);
  EXPECT_TRUE(xml::ParseDocument("<?xml version='1.0'?><a>\xC2\x80</a>").document);
  EXPECT_FALSE(xml::ParseDocument("<?xml version='1.0'?><a>&#1;</a>").document);
  EXPECT_FALSE(xml::ParseDocument("<?xml version='1.1'?><a>\x7F</a>").document);
  EXPECT_TRUE(xml::ParseDocument("<?xml version='1.0'?><a>\x7F</a>").document);
  // A reference in an entity value becomes a literal character where the entity is used.
  EXPECT_FALSE(xml::ParseDocument("<?xml version='1.1'?><!DOCTYPE a [<!ENTITY e 'x&#x86;'>]><a>&e;</a>").document);
  // NEL ends a line in 1.1 (also between attributes), but not inside the XML declaration.
  EXPECT_TRUE(xml::ParseDocument("<?xml version='1.1'?><a\xC2\x85" "b='1'\xE2\x80\xA8/>").document);
  EXPECT_FALSE(xml::ParseDocument("<?xml version='1.1'\xC2\x85?><a/>").document);
  EXPECT_EQ(xml::ParseDocument("<a/>").document->Version(), u"1.0");
  // An unknown 1.x version is read as 1.0 rather than refused, unlike "2.0" among the refusals.
  EXPECT_EQ(xml::ParseDocument("<?xml version='1.7'?><a/>").document->Version(), u"1.0");
}

TEST(Reader, BillionLaughsIsRejectedQuickly) {
  std::string doc = "<!DOCTYPE a [<!ENTITY l0 'lol'>";
  // Each l(i) holds ten references to l(i-1), so l10 would expand to 10^10 copies of "lol", or
  // 3×10^10 characters; the limit must stop it well before that.
  for (int i = 1; i <= 10; ++i)
    doc += "<!ENTITY l" + std::to_string(i) + " '" + [&] {
      std::string s;
      for (int k = 0; k < 10; ++k) s += "&l" + std::to_string(i - 1) + ";";
      return s;
    }() + "'>";
  doc += "]><a>&l10;</a>";
  xml::ParseResult r = xml::ParseDocument(doc);
  EXPECT_FALSE(r.document);
  EXPECT_NE(r.error.find("expansion"), std::string::npos) << r.error;
  // Attribute values expand through the same budget.
  std::string attr = doc.substr(0, doc.find("]>")) + "]><a b='&l10;'/>";
  EXPECT_FALSE(xml::ParseDocument(attr).document);
}

}  // namespace
