#include "xmlsource/XmlDisplay.h"

#include "tests/xmlsource/support.h"

namespace quorin::test {
namespace {

struct Display {
  std::u16string text;
  TIntegerArray toSource;
  TIntegerArray toDisplay;
};

Display Show(std::u16string_view source, std::int32_t from, std::int32_t to) {
  Display d{u"junk", {7}, {7}};
  BuildDisplayText(source, from, to, d.text, d.toSource, d.toDisplay);
  return d;
}
Display Show(std::u16string_view source) { return Show(source, 0, static_cast<std::int32_t>(source.size())); }

// Maps agree with each other and with the text, whatever the source.
void ExpectConsistent(std::u16string_view source, std::int32_t from, const Display& d) {
  std::size_t positions = 0;
  for (std::size_t i = 0; i < d.text.size(); ++i)
    positions += !(d.text[i] == u'\n' && i > 0 && d.text[i - 1] == u'\r');
  ASSERT_EQ(d.toSource.size(), positions);
  ASSERT_FALSE(d.toDisplay.empty());
  ASSERT_EQ(d.toDisplay.back(), static_cast<std::int32_t>(positions));
  for (std::size_t k = 0; k + 1 < d.toDisplay.size(); ++k) {
    const std::int32_t pos = d.toDisplay[k];
    if (pos < 0) {
      EXPECT_LE(source[static_cast<std::size_t>(from) + k], u' ') << "only blanks are left out";
      continue;
    }
    ASSERT_LT(static_cast<std::size_t>(pos), positions);
    // A line feed after a carriage return shares its position.
    const std::int32_t src = from + static_cast<std::int32_t>(k);
    const std::int32_t shown = d.toSource[static_cast<std::size_t>(pos)];
    EXPECT_TRUE(shown == src || (source[static_cast<std::size_t>(src)] == u'\n' && shown == src - 1)) << k;
  }
}

TEST(DisplayText, WorkedExample) {
  const Display d = Show(u"<a><b>x</b></a>", 0, 15);
  EXPECT_EQ(d.text, u"<a>\r\n  <b>x</b>\r\n</a>");
  EXPECT_EQ(d.text.size(), 21u);
  EXPECT_EQ(d.toSource, (TIntegerArray{0, 1, 2, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 12, 13, 14}));
  EXPECT_EQ(d.toDisplay, (TIntegerArray{0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19}));
}

TEST(DisplayText, RangesAreClamped) {
  const std::u16string source = u"<a>x</a>";
  const Display empty = Show(source, 3, 3);
  EXPECT_EQ(empty.text, u"");
  EXPECT_TRUE(empty.toSource.empty());
  EXPECT_EQ(empty.toDisplay, TIntegerArray{0});
  const Display whole = Show(source);
  const Display wide = Show(source, -5, 99);
  EXPECT_EQ(wide.text, whole.text);
  EXPECT_EQ(wide.toSource, whole.toSource);
  EXPECT_EQ(wide.toDisplay, whole.toDisplay);
  const Display inverted = Show(source, 5, 2);
  EXPECT_EQ(inverted.text, u"");
  EXPECT_EQ(inverted.toDisplay, TIntegerArray{0});
  const Display beyond = Show(source, 20, 30);
  EXPECT_EQ(beyond.text, u"");
  EXPECT_EQ(beyond.toDisplay, TIntegerArray{0});
}

TEST(DisplayText, Layout) {
  struct Case { const char16_t* source; const char16_t* display; };
  const Case cases[] = {
      // Blank runs vanish; a text run keeps its own line breaks.
      {u"<a>\n   <b/>\n</a>", u"<a>\r\n  <b/>\r\n</a>"},
      {u"<a>line1\nline2</a>", u"<a>line1\nline2</a>"},
      // Text followed by a tag keeps the tag on its line.
      {u"<r><v>5</v></r>", u"<r>\r\n  <v>5</v>\r\n</r>"},
      // Comments and CDATA after a tag begin a line at the current depth without changing it.
      {u"<r><!--c--><![CDATA[d]]><x/></r>", u"<r>\r\n  <!--c-->\r\n  <![CDATA[d]]>\r\n  <x/>\r\n</r>"},
      // Neither empty-element tags nor declarations raise the depth.
      {u"<a/><a /><?pi?><!--c--><!DOCTYPE a><b/>", u"<a/>\r\n<a />\r\n<?pi?>\r\n<!--c-->\r\n<!DOCTYPE a>\r\n<b/>"},
      // An end tag at depth 0 stays at 0.
      {u"x</a></b><c/>", u"x</a>\r\n</b>\r\n<c/>"},
      // ">" in quoted values and inside an internal subset does not end the construct.
      {u"<!DOCTYPE a [<!ENTITY e '>'>]><a x='>'/>", u"<!DOCTYPE a [<!ENTITY e '>'>]>\r\n<a x='>'/>"},
      {u"<!DOCTYPE a [<!-- it's > -->]><a/>", u"<!DOCTYPE a [<!-- it's > -->]>\r\n<a/>"},
      // A comment whose text begins with ">" ends at the first "-->" found from its "<": the rest is
      // text, which the end tag follows on its line.
      {u"<r><!-->x--></r>", u"<r>\r\n  <!-->x--></r>"},
  };
  for (const Case& c : cases) {
    const Display d = Show(c.source);
    EXPECT_EQ(A(d.text), A(c.display)) << A(c.source);
    ExpectConsistent(c.source, 0, d);
  }
}

TEST(DisplayText, BlankOffsetsMapToMinusOne) {
  const Display d = Show(u"<a>\n  <b/></a>");
  EXPECT_EQ(d.toDisplay[3], -1);
  EXPECT_EQ(d.toDisplay[4], -1);
  EXPECT_EQ(d.toDisplay[5], -1);
  EXPECT_EQ(d.toDisplay[6], 6) << "the '<' maps to itself, after the inserted break and indentation";
  EXPECT_EQ(d.toSource[3], 6);
  EXPECT_EQ(d.toSource[4], 6);
}

TEST(DisplayText, LineEndsOfTheSource) {
  // LF alone: one position each. CR LF: one position per pair, the LF mapped to its CR's position.
  const Display lf = Show(u"<a>1\n2</a>");
  EXPECT_EQ(lf.toSource.size(), 10u);
  EXPECT_EQ(lf.toDisplay[4], 4);
  const Display crlf = Show(u"<a>1\r\n2</a>");
  EXPECT_EQ(crlf.text, u"<a>1\r\n2</a>");
  EXPECT_EQ(crlf.toSource.size(), 10u);
  EXPECT_EQ(crlf.toDisplay[4], 4);
  EXPECT_EQ(crlf.toDisplay[5], 4);
  EXPECT_EQ(crlf.toDisplay[6], 5);
  ExpectConsistent(u"<a>1\n2</a>", 0, lf);
  ExpectConsistent(u"<a>1\r\n2</a>", 0, crlf);
}

TEST(DisplayText, PartOfTheSource) {
  const std::u16string source = u"<r>\n  <a k='v'>\n    <b>t</b>\n  </a>\n</r>";
  const auto from = static_cast<std::int32_t>(source.find(u"<a"));
  const auto to = static_cast<std::int32_t>(source.find(u"</a>") + 4);
  const Display d = Show(source, from, to);
  EXPECT_EQ(d.text, u"<a k='v'>\r\n  <b>t</b>\r\n</a>");
  EXPECT_EQ(d.toDisplay.size(), static_cast<std::size_t>(to - from) + 1);
  EXPECT_EQ(d.toSource[0], from);
  ExpectConsistent(source, from, d);
  // A construct cut off by the end of the range ends there.
  const Display cut = Show(source, from, from + 5);
  EXPECT_EQ(cut.text, u"<a k=");
  const Display cutComment = Show(u"<!-- long comment -->", 0, 8);
  EXPECT_EQ(cutComment.text, u"<!-- lon");
}

TEST(DisplayText, MarkupHelpers) {
  const std::u16string s = u"<a x='>'>t<!--->-->";
  EXPECT_EQ(FindMarkupEnd(s, 0, static_cast<std::int32_t>(s.size())), 9);
  EXPECT_EQ(FindMarkupEnd(s, 0, 4), 4);
  EXPECT_EQ(FindMarkupEnd(s, 10, static_cast<std::int32_t>(s.size())), 16) << "\"-->\" overlaps \"<!--\"";
  EXPECT_EQ(FindMarkupEnd(s, 10, 99), 16);
  EXPECT_EQ(FindMarkupEnd(s, 10, 15), 15);
  EXPECT_TRUE(MarkupStartsWithAt(s, u"<!--", 10));
  EXPECT_FALSE(MarkupStartsWithAt(s, u"-->x", 16));
  EXPECT_FALSE(MarkupStartsWithAt(s, u"<", -1));
  EXPECT_FALSE(MarkupStartsWithAt(s, u"<", 99));
}

}  // namespace
}  // namespace quorin::test
