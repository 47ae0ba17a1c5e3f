// Encoding detection, decoding, the declaration rewrite and encoding for saving, without a file.
// The ANSI code page is the Windows-1252 stand-in of viewer/platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "tests/xml/Utf16BlockEnds.h"
#include "viewer/core/EncodeBackCheck.h"
#include "viewer/core/SourceTextDecoder.h"
#include "viewer/core/XmlEncoding.h"
#include "viewer/core/XmlLoad.h"
#include "viewer/platform/AnsiCodePage.h"
#include "xml/Utf.h"

namespace quorin {
namespace {

// Each value becomes one byte, so the tables can hold NULs and bytes above 127.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// All 256 byte values, in order.
std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

// Each byte is widened to one UTF-16 unit, which gives the same text only for ASCII. The inputs
// here are ASCII.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Each case gives the bytes fed in, the expected encoding name, whether a mark was found and the
// decoded UTF-8.
struct DetectCase {
  const char* name;
  std::string bytes;
  std::u16string encoding;
  bool hasBom;
  std::string utf8;
};

TEST(DetectEncodingAndDecode, FirstMatchingRuleDecides) {
  // A mark decides first, and UTF-8 behind its mark is not validated. Without a mark, UTF-16 is
  // recognized only from a '<' paired with a NUL in the first two bytes, so the same pattern
  // behind a space is not. Bytes that are valid UTF-8 are UTF-8, and anything else is ANSI. An
  // empty file is UTF-8 without a mark, and an odd last byte of UTF-16 is dropped.
  const DetectCase cases[] = {
      {"empty file", "", u"UTF-8", false, ""},
      {"utf-8 mark", Bytes({0xEF, 0xBB, 0xBF, '<', 'a', '/', '>'}), u"UTF-8", true, "<a/>"},
      {"utf-8 mark only", Bytes({0xEF, 0xBB, 0xBF}), u"UTF-8", true, ""},
      {"utf-8 mark, not validated", Bytes({0xEF, 0xBB, 0xBF, 0xFF}), u"UTF-8", true, Bytes({0xFF})},
      {"utf-16le mark", Bytes({0xFF, 0xFE, '<', 0, 0xE9, 0}), u"UTF-16LE", true, "<\xC3\xA9"},
      {"utf-16le mark only", Bytes({0xFF, 0xFE}), u"UTF-16LE", true, ""},
      {"utf-32le mark reads as utf-16le", Bytes({0xFF, 0xFE, 0, 0}), u"UTF-16LE", true, std::string(1, '\0')},
      {"utf-16be mark", Bytes({0xFE, 0xFF, 0, '<', 0x20, 0xAC}), u"UTF-16BE", true, "<\xE2\x82\xAC"},
      {"utf-16be without mark", Bytes({0, '<', 0, 'a'}), u"UTF-16BE", false, "<a"},
      {"utf-16le without mark", Bytes({'<', 0, 'a', 0}), u"UTF-16LE", false, "<a"},
      {"utf-16le odd byte dropped", Bytes({0xFF, 0xFE, '<', 0, 'a'}), u"UTF-16LE", true, "<"},
      {"utf-16be odd byte dropped", Bytes({0, '<', 0}), u"UTF-16BE", false, "<"},
      {"utf-16 behind a space is not utf-16", Bytes({' ', 0, '<', 0}), u"UTF-8", false, Bytes({' ', 0, '<', 0})},
      {"one ascii byte", "A", u"UTF-8", false, "A"},
      {"valid utf-8 without mark", "<a>\xC3\xA9</a>", u"UTF-8", false, "<a>\xC3\xA9</a>"},
      {"one high byte is ansi", Bytes({0x80}), u"ANSI", false, "\xE2\x82\xAC"},
      {"ansi latin letter", "<a>caf\xE9</a>", u"ANSI", false, "<a>caf\xC3\xA9</a>"},
      {"utf-16 behind a space with high bytes is ansi", Bytes({' ', 0, 0xE9, 0}), u"ANSI", false,
       Bytes({' ', 0, 0xC3, 0xA9, 0})},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.name);
    TXmlEncodingInfo info;
    info.Text = u"left over";
    std::string utf8 = "left over";
    // info.Text and utf8 start filled. Detection must leave info.Text empty and replace utf8 as a
    // whole.
    DetectEncodingAndDecode(c.bytes, info, utf8);
    EXPECT_EQ(info.Encoding, c.encoding);
    EXPECT_EQ(info.HasBom, c.hasBom);
    EXPECT_TRUE(info.Text.empty());
    EXPECT_EQ(utf8, c.utf8);
  }
}

TEST(DetectEncodingAndDecode, DeclaredSingleByteEncodingDoesNotOverrideValidUtf8) {
  TXmlEncodingInfo info;
  std::string utf8;
  // The declaration names a single-byte encoding, but the bytes are valid UTF-8, and the bytes
  // win.
  DetectEncodingAndDecode("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>", info, utf8);
  EXPECT_EQ(info.Encoding, u"UTF-8");
}

TEST(IsValidUtf8, JudgesBitPatternsOnly) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  // Overlong forms, encoded surrogates and lead bytes beyond the Unicode range all pass. Only
  // stray continuations, lead bytes with no valid length, cut-off sequences and bad continuation
  // bytes fail.
  const Case cases[] = {
      {"empty", "", true},
      {"ascii", "plain <text/>", true},
      {"two-byte", "\xC3\xA9", true},
      {"three-byte", "\xE2\x82\xAC", true},
      {"four-byte", "\xF0\x9F\x98\x80", true},
      {"overlong C0 passes", "\xC0\xAF", true},
      {"encoded surrogate passes", "\xED\xA0\x80", true},
      {"lead F5 passes", "\xF5\x80\x80\x80", true},
      {"lone continuation", "\x80", false},
      {"lead F8", "\xF8\x80\x80\x80\x80", false},
      {"lead FF", "\xFF", false},
      {"cut off two-byte", "a\xC3", false},
      {"cut off four-byte", "\xF0\x9F\x98", false},
      {"bad continuation", "\xE2\x28\xAC", false},
      {"ascii after complete sequence", "\xC3\xA9z", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    // ASCII runs are read eight bytes at a time: the verdict must not depend on where that stops.
    for (std::size_t before = 1; before <= 17; ++before) {
      for (std::size_t after : {0, 7, 8, 9}) {
        EXPECT_EQ(IsValidUtf8(std::string(before, 'a') + c.bytes + std::string(after, 'z')), c.valid)
            << before << " and " << after << " ASCII bytes around";
      }
    }
  }
}

TEST(SetDeclEncodingUtf8, RewritesOnlyTheDeclaredValue) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  // farDecl starts at byte 256, just past the bytes searched. longDecl starts at 0, but its end
  // lies more than 256 bytes beyond its start. Both stay as they are.
  const std::string farDecl = std::string(256, ' ') + "<?xml version=\"1.0\" encoding=\"latin1\"?><a/>";
  const std::string longDecl =
      "<?xml version=\"1.0\"" + std::string(250, ' ') + " encoding=\"latin1\"?><a/>";
  // Only the text between the quotes changes, so the buffer's length may change. Names compare
  // without case, and spaces and tabs may stand around '='. A line break after '=' leaves
  // everything as it was, and so do an unquoted value, an unclosed quote and an "encoding"
  // attribute outside the declaration.
  const Case cases[] = {
      {"double quotes", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"},
      {"single quotes", "<?xml version='1.0' encoding='windows-1252'?><a/>",
       "<?xml version='1.0' encoding='UTF-8'?><a/>"},
      {"capitals", "<?XML VERSION=\"1.0\" ENCODING=\"UTF-16\"?><a/>",
       "<?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?><a/>"},
      {"blanks around =", "<?xml version=\"1.0\" encoding =\t \"x\"?><a/>",
       "<?xml version=\"1.0\" encoding =\t \"UTF-8\"?><a/>"},
      {"empty value", "<?xml version=\"1.0\" encoding=\"\"?><a/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"},
      {"declaration after leading text", "  <?xml version=\"1.0\" encoding=\"x\"?>",
       "  <?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
      {"line break after =", "<?xml version=\"1.0\" encoding=\n\"latin1\"?><a/>",
       "<?xml version=\"1.0\" encoding=\n\"latin1\"?><a/>"},
      {"no encoding", "<?xml version=\"1.0\"?><a encoding=\"x\"/>", "<?xml version=\"1.0\"?><a encoding=\"x\"/>"},
      {"no declaration", "<a encoding=\"x\"/>", "<a encoding=\"x\"/>"},
      {"declaration beyond 256 bytes", farDecl, farDecl},
      {"declaration end beyond 256 bytes of its start", longDecl, longDecl},
      {"unquoted value", "<?xml version=\"1.0\" encoding=latin1?><a/>", "<?xml version=\"1.0\" encoding=latin1?><a/>"},
      {"unclosed quote", "<?xml version=\"1.0\" encoding=\"latin1?>", "<?xml version=\"1.0\" encoding=\"latin1?>"},
      {"empty buffer", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer = c.input;
    SetDeclEncodingUtf8(buffer);
    EXPECT_EQ(buffer, c.expected);
  }
}

// Builds encoding info with only the name and the mark flag set, as a read file would leave them.
TXmlEncodingInfo Info(std::u16string encoding, bool hasBom) {
  TXmlEncodingInfo info;
  info.Encoding = std::move(encoding);
  info.HasBom = hasBom;
  return info;
}

TEST(EncodeTextForSave, WritesTheEncodingAndMarkStateItWasReadIn) {
  struct Case {
    const char* name;
    TXmlEncodingInfo info;
    std::u16string text;
    std::string bytes;
  };
  // A mark is written exactly when HasBom is set, UTF-16 in the byte order named. The name
  // compares with case, so "utf-8" in lower case writes single bytes like ANSI, and so does an
  // empty name.
  const Case cases[] = {
      {"utf-8", Info(u"UTF-8", false), u"<a>\u00E9</a>", "<a>\xC3\xA9</a>"},
      {"utf-8 with mark", Info(u"UTF-8", true), u"<a/>", "\xEF\xBB\xBF<a/>"},
      {"utf-8 with mark, empty", Info(u"UTF-8", true), u"", "\xEF\xBB\xBF"},
      {"utf-16le", Info(u"UTF-16LE", false), u"<\u20AC", Bytes({'<', 0, 0xAC, 0x20})},
      {"utf-16le with mark", Info(u"UTF-16LE", true), u"<", Bytes({0xFF, 0xFE, '<', 0})},
      {"utf-16be", Info(u"UTF-16BE", false), u"<\u20AC", Bytes({0, '<', 0x20, 0xAC})},
      {"utf-16be with mark", Info(u"UTF-16BE", true), u"<", Bytes({0xFE, 0xFF, 0, '<'})},
      {"ansi", Info(u"ANSI", false), u"<a>caf\u00E9 \u20AC</a>", "<a>caf\xE9 \x80</a>"},
      {"ansi, empty", Info(u"ANSI", false), u"", ""},
      {"names compare case included", Info(u"utf-8", false), u"\u00E9", "\xE9"},
      {"unknown name is ansi", Info(u"", false), u"x", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "left over";
    // Each case succeeds and replaces the prefilled bytes entirely.
    EXPECT_TRUE(EncodeTextForSave(c.text, c.info, bytes));
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST(EncodeTextForSave, AnsiRefusesCharactersWithoutExactCounterpart) {
  std::string bytes = "left over";
  // A refusal returns false and leaves the bytes empty.
  EXPECT_FALSE(EncodeTextForSave(u"<a>\u4E2D</a>", Info(u"ANSI", false), bytes));
  EXPECT_TRUE(bytes.empty());
  // A best-fit substitute (a plain "A" for A-macron) is no exact counterpart either.
  EXPECT_FALSE(EncodeTextForSave(u"\u0100", Info(u"ANSI", false), bytes));
  // The UTF encodings hold every character.
  EXPECT_TRUE(EncodeTextForSave(u"<a>\u4E2D</a>", Info(u"UTF-8", false), bytes));
}

TEST(EncodeTextForSave, UnchangedTextRoundTripsByteForByte) {
  // The files cover each detected encoding, with and without a mark, CR LF line ends and a
  // surrogate pair.
  const std::string files[] = {
      "<?xml version=\"1.0\"?>\r\n<a b='1'>\xC3\xA9</a>\n",
      "\xEF\xBB\xBF<a>\xF0\x9F\x98\x80</a>",
      Bytes({0xFF, 0xFE, '<', 0, 'a', 0, '/', 0, '>', 0, 0x3D, 0xD8, 0x00, 0xDE}),
      Bytes({0xFE, 0xFF, 0, '<', 0, 'a', 0, '/', 0, '>'}),
      Bytes({'<', 0, 'a', 0, '/', 0, '>', 0}),
      Bytes({0, '<', 0, 'a', 0, '/', 0, '>'}),
      "<a>caf\xE9 \x80</a>",
      "",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(testing::PrintToString(file));
    std::unique_ptr<xml::Document> doc;
    TXmlEncodingInfo info;
    // info.Text holds the whole decoded source, declaration and line ends included, and info
    // records the encoding and the mark. Encoding that text with that info must give back every
    // byte.
    ParseXmlFileBytes(file, info, doc);
    std::string saved;
    ASSERT_TRUE(EncodeTextForSave(info.Text, info, saved));
    EXPECT_EQ(saved, file);
  }
}

// A text compared, encoded back, with the bytes it came from. The stand-in code page gives every byte
// back, so the ANSI texts that do not are written here as a lossy code page decodes them: an invalid
// double-byte pair read as the code page's default character, or as a question mark.
TEST(TextEncodesBackExactly, OnlyTheFilesOwnBytesMatch) {
  // 100000 units exceed one 65536-unit piece, so the "last piece" case differs only inside the
  // second piece.
  const std::string tail(100000, 'x');  // longer than one piece of the comparison
  // A surrogate pair across the comparison's pieces of 65536 units.
  const std::u16string pairAcross = std::u16string(65535, u'x') + u"\U0001F600";
  std::string pairAcrossUtf8(65535, 'x');
  pairAcrossUtf8 += "\xF0\x9F\x98\x80";
  // The ANSI cases share one info without a mark.
  const TXmlEncodingInfo ansi = Info(u"ANSI", false);
  struct Case {
    const char* name;
    TXmlEncodingInfo info;
    std::u16string text;
    std::string bytes;
    bool exact;
  };
  // The ANSI cases fail on bytes the text encodes to differently, on bytes left past the text's
  // end and on text left past the bytes. UTF-8 fails when the mark state differs from the file's,
  // or when a replacement character or unpaired surrogate stands where other bytes were. UTF-16
  // keeps unpaired surrogates unit by unit, so those match, while an odd last byte or the wrong
  // byte order do not.
  const Case cases[] = {
      {"empty", ansi, u"", "", true},
      {"every byte of the code page", ansi, AnsiCodePageToUtf16(AllBytes()), AllBytes(), true},
      {"a character the code page lacks", ansi, u"<a>\u30FB</a>", "<a>\x81\x20</a>", false},
      {"a character that encodes to other bytes", ansi, u"<a>?</a>", "<a>\x81</a>", false},
      {"bytes the text does not reach", ansi, u"<a>", "<a>\x81", false},
      {"a text longer than the bytes", ansi, u"<a>", "<a", false},
      {"nothing decoded from bytes", ansi, u"", "\x81", false},
      {"a difference in the last piece", ansi, Ascii("<a>" + tail + "y</a>"), "<a>" + tail + "z</a>", false},
      {"a long text that matches", ansi, Ascii("<a>" + tail + "</a>"), "<a>" + tail + "</a>", true},
      {"utf-8", Info(u"UTF-8", false), u"<a>\u00E9\U0001F600</a>", "<a>\xC3\xA9\xF0\x9F\x98\x80</a>", true},
      {"utf-8, a pair across pieces", Info(u"UTF-8", false), pairAcross, pairAcrossUtf8, true},
      {"utf-8 with its mark", Info(u"UTF-8", true), u"<a/>", "\xEF\xBB\xBF<a/>", true},
      {"utf-8 without the file's mark", Info(u"UTF-8", false), u"<a/>", "\xEF\xBB\xBF<a/>", false},
      {"utf-8 mark the file lacks", Info(u"UTF-8", true), u"<a/>", "<a/>", false},
      {"a mark and nothing else", Info(u"UTF-8", true), u"", "\xEF\xBB\xBF", true},
      {"utf-8, a replacement for a bad byte", Info(u"UTF-8", true), u"<a>\uFFFD</a>", "\xEF\xBB\xBF<a>\xFF</a>",
       false},
      {"utf-8, an unpaired surrogate", Info(u"UTF-8", false), u"<a>\xD800</a>", "<a>\xED\xA0\x80</a>", false},
      {"utf-16le, unpaired surrogates", Info(u"UTF-16LE", true), u"<\xD800\xDC00\xDC00\xD800",
       Bytes({0xFF, 0xFE, '<', 0, 0x00, 0xD8, 0x00, 0xDC, 0x00, 0xDC, 0x00, 0xD8}), true},
      {"utf-16be", Info(u"UTF-16BE", false), u"<\u20AC", Bytes({0, '<', 0x20, 0xAC}), true},
      {"utf-16be, an odd last byte", Info(u"UTF-16BE", false), u"<", Bytes({0, '<', 'x'}), false},
      {"utf-16 read as the other order", Info(u"UTF-16LE", false), u"<", Bytes({0, '<'}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The verdict is a plain bool for the whole text against the whole byte string.
    EXPECT_EQ(TextEncodesBackExactly(c.text, c.info, c.bytes), c.exact);
  }
}

// The text given in pieces of every size, the bytes running ahead of it by a few, as a decoder
// gives them, answers as the whole.
TEST(EncodeBackCheck, PiecesAnswerAsTheWhole) {
  struct Case {
    const char* name;
    TXmlEncodingInfo info;
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"utf-8 pairs", Info(u"UTF-8", true), u"<a>\U0001F600\u00E9\U0001F600</a>",
       "\xEF\xBB\xBF<a>\xF0\x9F\x98\x80\xC3\xA9\xF0\x9F\x98\x80</a>"},
      {"utf-8 unpaired", Info(u"UTF-8", false), u"<a>\xD83D\xD83D</a>", "<a>\xEF\xBF\xBD\xEF\xBF\xBD</a>"},
      {"utf-16le unpaired", Info(u"UTF-16LE", false), u"<\xD800\xD800\xDC00",
       Bytes({'<', 0, 0x00, 0xD8, 0x00, 0xD8, 0x00, 0xDC})},
      {"utf-16be odd byte", Info(u"UTF-16BE", true), u"<a", Bytes({0xFE, 0xFF, 0, '<', 0, 'a', 'x'})},
      {"ansi", Info(u"ANSI", false), u"<a>caf\u00E9</a>", "<a>caf\xE9</a>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool whole = TextEncodesBackExactly(c.text, c.info, c.bytes);
    // Pieces of 1 to 3 units, with the bytes 0 to 3 ahead, give twelve ways of feeding each case.
    for (std::size_t units = 1; units <= 3; ++units) {
      for (std::size_t lag = 0; lag <= 3; ++lag) {
        // Each way starts a fresh check that has seen nothing.
        EncodeBackCheck check(c.info);
        std::size_t given = 0;  // bytes
        for (std::size_t at = 0; at < c.text.size(); at += units) {
          // Each piece of text comes with the bytes up to a few past its own.
          std::string prefix;
          // Encoding the text up to this piece's end, mark included, tells how many file bytes
          // that text covers.
          ASSERT_TRUE(EncodeTextForSave(std::u16string_view(c.text).substr(0, at + units), c.info, prefix));
          const std::size_t upTo = std::min(c.bytes.size(), prefix.size() + lag);
          // When earlier pieces already ran further ahead, this piece brings no new bytes.
          const std::size_t count = upTo > given ? upTo - given : 0;
          check.Compare(std::string_view(c.bytes).substr(given, count), std::u16string_view(c.text).substr(at, units));
          given += count;
        }
        // Any bytes still left go in with no text, and then Finish gives the verdict.
        check.Compare(std::string_view(c.bytes).substr(given), {});
        EXPECT_EQ(check.Finish(), whole) << units << " units at a time, bytes " << lag << " ahead";
      }
    }
  }
}

// A UTF-16 file is converted to UTF-8 in blocks for the reader, and a UTF-8 save converts the source
// text the same way: with surrogates on every unit around a block's end, the DOM's text, the source
// text and the saved bytes are what a conversion unit by unit gives.
TEST(ParseXmlFileBytes, Utf16SurrogatesAroundBlockEndsReadAndSaveAsOneUnitAtATime) {
  using namespace utf16blocks;
  const TXmlEncodingInfo utf8 = Info(u"UTF-8", false);
  // The two forms are UTF-16LE with a mark and UTF-16BE without one.
  for (const TXmlEncodingInfo& form : {Info(u"UTF-16LE", true), Info(u"UTF-16BE", false)}) {
    // Each case's units are wrapped in "<r>" and "</r>", so its surrogates fall around a block end
    // inside the element.
    for (const Case& c : BlockEndCases(u"<r>", u"</r>")) {
      SCOPED_TRACE(testing::PrintToString(form.Encoding) + ", " + c.name);
      std::string file;
      ASSERT_TRUE(EncodeTextForSave(c.text, form, file));
      std::unique_ptr<xml::Document> doc;
      TXmlEncodingInfo info;
      if (!ParseXmlFileBytes(file, info, doc)) {
        ADD_FAILURE() << "declined";
        continue;
      }
      // Strips the 3 units of "<r>" and the 4 of "</r>", hence substr(3, size - 7).
      const std::u16string value = c.text.substr(3, c.text.size() - 7);
      EXPECT_EQ(doc->DocumentElement()->TextContent(), ReferenceUtf16(value));
      // The source text keeps every unit, unpaired surrogates included, so it equals c.text and
      // encodes back to the file. The DOM text and the UTF-8 save are compared with the reference
      // conversions instead.
      const std::u16string source = DecodeSourceText(file);
      EXPECT_EQ(source, c.text);
      EXPECT_TRUE(TextEncodesBackExactly(source, form, file));
      std::string saved;
      // The source text is saved as UTF-8 without a mark, so the result must equal the
      // unit-by-unit reference.
      ASSERT_TRUE(EncodeTextForSave(source, utf8, saved));
      EXPECT_EQ(saved, ReferenceUtf8(c.text));
    }
  }
}

// The encode-back check encodes the text in pieces of its own: around their ends too, a text
// answers as its encoding as a whole does.
TEST(EncodeBackCheck, SurrogatesAroundItsPieceEndsAnswerAsTheWhole) {
  using namespace utf16blocks;
  const TXmlEncodingInfo utf8 = Info(u"UTF-8", false);
  // Block ends here are the check's pieces of 1 << 16 = 65536 units.
  for (const Case& c : BlockEndCases(u"<r>", u"</r>", {std::size_t{1} << 16})) {
    SCOPED_TRACE(c.name);
    const std::string bytes = ReferenceUtf8(c.text);
    EXPECT_TRUE(TextEncodesBackExactly(c.text, utf8, bytes));
    EncodeBackCheck check(utf8);
    // The first call gives half of the bytes with only one unit of text, so the bytes run far
    // ahead. The check must keep them until the matching text arrives in the second call.
    check.Compare(std::string_view(bytes).substr(0, bytes.size() / 2), std::u16string_view(c.text).substr(0, 1));
    check.Compare(std::string_view(bytes).substr(bytes.size() / 2), std::u16string_view(c.text).substr(1));
    EXPECT_TRUE(check.Finish());
  }
}

// Odd files: which keep their bytes when saved unchanged, and which would lose some.
TEST(DecodeSourceText, OddFilesEncodeBackOrSayTheyDoNot) {
  struct Case {
    const char* name;
    std::string file;
    bool exact;
  };
  // UTF-16 keeps unpaired and reversed surrogates unit by unit, so those files come back whole. An
  // odd last byte, invalid or overlong UTF-8, an encoded surrogate and a lead byte beyond the
  // Unicode range decode to text that encodes to other bytes. The replacement character itself,
  // mixed line ends and the undefined code-page bytes come back exact.
  const Case cases[] = {
      {"utf-16le unpaired high surrogate", Bytes({0xFF, 0xFE, '<', 0, 'a', 0, '>', 0, 0x00, 0xD8, '<', 0, '/', 0,
                                                  'a', 0, '>', 0}),
       true},
      {"utf-16be unpaired low surrogate", Bytes({0xFE, 0xFF, 0, '<', 0, 'a', 0, '>', 0xDC, 0x00, 0, '<', 0, '/', 0,
                                                 'a', 0, '>'}),
       true},
      {"utf-16le without mark, reversed pair", Bytes({'<', 0, 0x00, 0xDC, 0x00, 0xD8, '/', 0, '>', 0}), true},
      {"utf-16le odd last byte", Bytes({0xFF, 0xFE, '<', 0, 'a', 0, '/', 0, '>', 0, 'x'}), false},
      {"utf-8 mark, invalid sequences", "\xEF\xBB\xBF<a>\xFF\xC3</a>", false},
      {"utf-8 overlong form", "<a>\xC0\xAF</a>", false},
      {"utf-8 encoded surrogate", "<a>\xED\xA0\x80</a>", false},
      {"utf-8 beyond U+10FFFF", "<a>\xF5\x80\x80\x80</a>", false},
      {"utf-8 replacement character itself", "<a>\xEF\xBF\xBD</a>", true},
      {"mixed line ends", "<a>\r\n<b/>\r<c/>\n</a>\r", true},
      {"windows-1252 undefined bytes", "<a>\x81\x8D\x8F\x90\x9D</a>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TXmlEncodingInfo info;
    // DetectEncoding only fills info, and DecodeSourceText gives the text.
    DetectEncoding(c.file, info);
    const std::u16string text = DecodeSourceText(c.file);
    EXPECT_EQ(TextEncodesBackExactly(text, info, c.file), c.exact);
    std::string saved;
    ASSERT_TRUE(EncodeTextForSave(text, info, saved));
    // The check's verdict and an actual save agree in every case.
    EXPECT_EQ(saved == c.file, c.exact);
  }
}

// Decodes `file` fed in pieces of `pieceSize` bytes; false when the decoder asks for the whole file.
bool DecodeInPieces(const std::string& file, std::size_t pieceSize, std::u16string& text) {
  // The decoder is told the total size first. A false from Feed means it needs the whole file at
  // once, and Finish writes the decoded text.
  SourceTextDecoder decoder(file.size());
  for (std::size_t at = 0; at < file.size(); at += pieceSize) {
    if (!decoder.Feed(std::string_view(file).substr(at, pieceSize))) return false;
  }
  return decoder.Finish(text);
}

TEST(SourceTextDecoder, PiecesDecodeAsTheWholeFile) {
  std::string mixed;
  // Each of the 40 lines mixes two-, three- and four-byte sequences, so small pieces cut through
  // many of them.
  for (int i = 0; i < 40; ++i) mixed += "<r a='\xC3\xA9'>\xE4\xB8\xAD\xF0\x9F\x98\x80 x</r>\n";
  const std::string files[] = {
      "",
      "A",
      Bytes({0xEF, 0xBB, 0xBF}),
      Bytes({0xFF, 0xFE}),
      Bytes({0xFF, 0xFE, 0, 0}),
      Bytes({0xFE, 0xFF, 0, '<', 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00}),
      Bytes({0, '<', 0, 'a', 0}),
      Bytes({'<', 0, 'a', 0, 0xAC, 0x20, 'x'}),
      Bytes({' ', 0, '<', 0}),
      "<doc>" + mixed + "</doc>",
      // Malformed UTF-8 behind a mark is decoded, not judged: cut points must not change that.
      "\xEF\xBB\xBF<a>\xC3\xE4\xB8\xED\xA0\x80\xF0\x9F\x98 \xFF\xC0\xAF</a>" + mixed,
      // Overlong forms and encoded surrogates pass the UTF-8 test and decode like the whole.
      "<a>\xC0\xAF\xED\xA0\x80\xF5\x80\x80\x80</a>" + mixed,
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(testing::PrintToString(file.substr(0, 24)));
    const std::u16string whole = DecodeSourceText(file);
    // 1000000 exceeds every file, so it stands for a single piece.
    for (std::size_t pieceSize : {1, 2, 3, 5, 7, 64, 1000000}) {
      SCOPED_TRACE(pieceSize);
      // The prefilled text proves that Finish replaces it rather than appends.
      std::u16string text = u"left over";
      ASSERT_TRUE(DecodeInPieces(file, pieceSize, text));
      EXPECT_EQ(text, whole);
    }
  }
}

TEST(SourceTextDecoder, AnsiFileAsksForTheWholeFile) {
  // The bytes that prove a file is no UTF-8 may come early or late.
  const std::string files[] = {Bytes({0x80}), "<a>caf\xE9</a>", "<doc>" + std::string(5000, 'x') + "\xE9</doc>",
                               "<a>\xC3\xA9</a>\xC3"};
  // The last file is valid until its final byte, a lead byte that only the end of the file shows
  // to be cut off.
  for (const std::string& file : files) {
    for (std::size_t pieceSize : {1, 3, 64, 1000000}) {
      std::u16string text;
      // For every piece size the decoder gives up with false, from Feed or from Finish.
      EXPECT_FALSE(DecodeInPieces(file, pieceSize, text));
    }
  }
}

TEST(ParseXmlFileBytes, ParsesTheRewrittenCopyAndKeepsTheOwnDeclarationInTheText) {
  // The file declares ISO-8859-1 and holds a byte that is invalid as UTF-8, so detection picks
  // ANSI.
  const std::string file = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\xE9</a>";
  std::unique_ptr<xml::Document> doc;
  TXmlEncodingInfo info;
  ASSERT_TRUE(ParseXmlFileBytes(file, info, doc));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(info.Encoding, u"ANSI");
  EXPECT_FALSE(info.HasBom);
  // The text keeps the file's own declaration, while the DOM is parsed from the copy named in the
  // test, whose declaration is rewritten.
  EXPECT_EQ(info.Text, u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\u00E9</a>");
  ASSERT_NE(doc->DocumentElement(), nullptr);
  EXPECT_EQ(doc->DocumentElement()->TextContent(), u"caf\u00E9");
  EXPECT_EQ(DecodeSourceText(file), info.Text);
}

TEST(ParseXmlFileBytes, HandsOutTheSameTextAsUtf8WhenAskedTo) {
  // The files mix declared encodings, a UTF-16 file, a file that does not parse and an empty one.
  // The UTF-8 route must agree in every one of them.
  const std::string files[] = {
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\xE9</a>",
      "<?xml version='1.0' encoding='windows-1252'?><a/>",
      "<?xml version=\"1.0\" encoding=\"\"?><a/>",
      "<?xml version=\"1.0\" encoding=\"a-very-long-encoding-name-indeed\"?><a>\xC3\xA9</a>",
      "<?xml version=\"1.0\"?><a>no encoding named</a>",
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>",
      Bytes({0xFF, 0xFE, '<', 0, 'a', 0, '/', 0, '>', 0}),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>not closed",
      "",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(testing::PrintToString(file));
    std::unique_ptr<xml::Document> plainDoc;
    TXmlEncodingInfo plain;
    const bool plainParsed = ParseXmlFileBytes(file, plain, plainDoc);
    std::unique_ptr<xml::Document> doc;
    TXmlEncodingInfo info;
    std::string text;
    // Passing a string pointer puts the source text there as UTF-8, and info.Text stays empty.
    // Success, document, encoding and mark must be as without it.
    EXPECT_EQ(ParseXmlFileBytes(file, info, doc, &text), plainParsed);
    EXPECT_EQ(doc != nullptr, plainDoc != nullptr);
    EXPECT_EQ(info.Encoding, plain.Encoding);
    EXPECT_EQ(info.HasBom, plain.HasBom);
    EXPECT_TRUE(info.Text.empty());
    EXPECT_EQ(xml::Utf8ToUtf16(text), plain.Text);
  }
}

TEST(ParseXmlFileBytes, Utf16FileWithDeclarationParses) {
  // The declaration names UTF-16 while the file is UTF-16LE with a mark. Parsing still succeeds,
  // and the text keeps that declaration.
  const std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u20AC</a>";
  TXmlEncodingInfo le = Info(u"UTF-16LE", true);
  std::string file;
  ASSERT_TRUE(EncodeTextForSave(text, le, file));
  std::unique_ptr<xml::Document> doc;
  TXmlEncodingInfo info;
  ASSERT_TRUE(ParseXmlFileBytes(file, info, doc));
  EXPECT_EQ(info.Text, text);
  EXPECT_EQ(doc->DocumentElement()->TextContent(), u"\u20AC");
}

TEST(ParseXmlFileBytes, RejectedContentKeepsWhatWasLearnt) {
  struct Case {
    const char* name;
    std::string file;
    std::u16string encoding;
    std::u16string text;
  };
  // Every case fails to parse, yet the encoding and the decoded text are still filled in. The last
  // one's length of 10 is given explicitly because its literal holds NULs.
  const Case cases[] = {
      {"empty file", "", u"UTF-8", u""},
      {"mark only", Bytes({0xEF, 0xBB, 0xBF}), u"UTF-8", u""},
      {"not well-formed", "<a><b></a>", u"UTF-8", u"<a><b></a>"},
      {"utf-16 behind a space keeps its NULs", Bytes({' ', 0, '<', 0, 'a', 0, '/', 0, '>', 0}), u"UTF-8",
       std::u16string(u" \0<\0a\0/\0>\0", 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The document starts non-null, so the test sees a failure reset it to null.
    auto doc = std::make_unique<xml::Document>();
    TXmlEncodingInfo info;
    EXPECT_FALSE(ParseXmlFileBytes(c.file, info, doc));
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(info.Encoding, c.encoding);
    EXPECT_EQ(info.Text, c.text);
  }
}

}  // namespace
}  // namespace quorin
