// UTF-8 to UTF-16: ASCII runs of every length around multi-byte and malformed sequences decode as
// each part does alone, whichever of them the eight-byte road takes.
#include <gtest/gtest.h>

#include <string>

#include "tests/xml/Utf16BlockEnds.h"
#include "xml/Utf.h"

namespace {

TEST(Utf8ToUtf16, AsciiRunsOfEveryLengthAroundOtherSequences) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE6\x9D\xB1", u"\u6771"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xC3", u"\uFFFD"},
      {"\xE6\x9D", u"\uFFFD"},
      {"\x80", u"\uFFFD"},
      {"\xFF\xFE", u"\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    for (std::size_t before = 0; before <= 17; ++before) {
      for (std::size_t after : {0, 1, 7, 8, 9}) {
        SCOPED_TRACE(testing::PrintToString(c.utf8) + " after " + std::to_string(before) + " ASCII bytes");
        const std::string head(before, 'a');
        const std::string tail(after, 'z');
        EXPECT_EQ(xml::Utf8ToUtf16(head + c.utf8 + tail),
                  std::u16string(before, u'a') + c.utf16 + std::u16string(after, u'z'));
      }
    }
  }
}

TEST(AppendUtf8AsUtf16, AppendsWhatUtf8ToUtf16Gives) {
  std::u16string text = u"kept ";
  xml::AppendUtf8AsUtf16("caf\xC3\xA9 \xF0\x9F\x98\x80 \xC3", text);
  EXPECT_EQ(text, u"kept caf\u00E9 \U0001F600 \uFFFD");
  xml::AppendUtf8AsUtf16("", text);
  EXPECT_EQ(text, u"kept caf\u00E9 \U0001F600 \uFFFD");
}

// The encoder works in blocks: no pattern of surrogates at a block's end may change what a unit at a
// time gives, also after text already in the output.
TEST(Utf16ToUtf8, SurrogatesAroundBlockEndsConvertAsOneUnitAtATime) {
  using namespace quorin::utf16blocks;
  for (const std::u16string& tail : {std::u16string(), std::u16string(u"yz")}) {
    for (const Case& c : BlockEndCases(u"", tail)) {
      SCOPED_TRACE(c.name + (tail.empty() ? ", at the text's end" : ", text follows"));
      const std::string expected = ReferenceUtf8(c.text);
      EXPECT_EQ(xml::Utf16ToUtf8(c.text), expected);
      std::string appended = "kept";
      xml::AppendUtf16AsUtf8(c.text, appended);
      EXPECT_EQ(appended, "kept" + expected);
    }
  }
}

}  // namespace
