// Colouring the Text tab: the display/source mapping, the first span in view and the runs that
// the visible lines get, on slices built by the real span and display-text builders.
#include "viewer/core/TextColoring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xml/Reader.h"
#include "xml/Utf.h"
#include "xmlsource/XmlDisplay.h"
#include "xmlsource/XmlSource.h"

namespace quorin {
namespace {

using Kind = TXmlSyntaxKind;

TEST(TextColoringMap, DisplayToSourceClampsAndFallsBackToTheSliceStart) {
  const TIntegerArray map = {7, 8, 8, 9};
  struct Case {
    std::int32_t pos;
    std::int32_t expected;
  } cases[] = {{-3, 7}, {0, 7}, {2, 8}, {3, 9}, {4, 9}, {1000, 9}};
  for (const Case& c : cases) EXPECT_EQ(MapDisplayToSource(map, 5, c.pos), c.expected) << c.pos;
  // No map: the slice start, whatever the position.
  EXPECT_EQ(MapDisplayToSource({}, 42, 0), 42);
  EXPECT_EQ(MapDisplayToSource({}, 42, 99), 42);
}

TEST(TextColoringFirstSpan, StepsBackOnlyOverSpansReachingTheStart) {
  // A tag over 0..30 holding two strings, then a value and a tag.
  const TXmlSyntaxSpans spans = {{0, 30, Kind::skTag},     {5, 10, Kind::skString}, {15, 20, Kind::skString},
                                 {30, 35, Kind::skValue},  {35, 40, Kind::skTag}};
  struct Case {
    std::int32_t srcStart;
    std::size_t expected;
  } cases[] = {
      {0, 0},   // the first span itself
      {3, 0},   // inside the tag before its first string: the tag is reached
      {7, 0},   // inside a string: both it and the tag around it reach the start
      {12, 2},  // between the strings: the earlier string ends before, so the tag stays behind
      {17, 2},  // inside the second string
      {30, 3},  // exactly at a span's start
      {38, 4},
      {40, 5},  // past every span
      {99, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFirstSpanInView(spans, c.srcStart), c.expected) << c.srcStart;
  EXPECT_EQ(FindFirstSpanInView({}, 5), 0u);
}

// A document's text with its spans, and a slice of it laid out for display.
struct Shown {
  std::unique_ptr<xml::Document> doc;
  std::u16string source;
  TXmlSyntaxSpans syntax;
  TXmlNodeSpans nodes;
  std::int32_t from = 0;
  std::u16string display;
  TIntegerArray toSource;
  TIntegerArray toDisplay;

  Shown(std::string_view utf8, std::int32_t fromPos = 0, std::int32_t toPos = -1) {
    xml::ParseResult parsed = xml::ParseDocument(utf8);
    EXPECT_TRUE(parsed.document) << parsed.error;
    doc = std::move(parsed.document);
    source = xml::Utf8ToUtf16(utf8);
    BuildSourceSpans(source, doc.get(), syntax, nodes);
    from = fromPos;
    BuildDisplayText(source, fromPos, toPos < 0 ? static_cast<std::int32_t>(source.size()) : toPos, display,
                     toSource, toDisplay);
  }

  TDisplaySlice Slice() const { return {toSource, toDisplay, from}; }
  std::int32_t Positions() const { return static_cast<std::int32_t>(toSource.size()); }

  // The display text between two display positions (a CR LF pair is one position).
  std::string Text(std::int32_t a, std::int32_t b) const {
    std::u16string out;
    std::int32_t pos = 0;
    for (std::size_t i = 0; i < display.size(); ++i) {
      const bool pairedLf = display[i] == u'\n' && i > 0 && display[i - 1] == u'\r';
      if (pairedLf) {
        if (pos - 1 >= a && pos - 1 < b) out += display[i];
        continue;
      }
      if (pos >= a && pos < b) out += display[i];
      ++pos;
    }
    return xml::Utf16ToUtf8(out);
  }

  // The display position of the first occurrence of `needle` in the display text.
  std::int32_t PositionOf(std::string_view needle) const {
    const std::string all = Text(0, Positions());
    const std::size_t at = all.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    std::int32_t pos = 0;
    for (std::size_t i = 0; i < at; ++i) {
      if (!(all[i] == '\n' && i > 0 && all[i - 1] == '\r')) ++pos;
    }
    return pos;
  }
};

struct ColouredRun {
  Kind kind;
  std::string text;
  bool operator==(const ColouredRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ColouredRun& run) {
  return out << static_cast<int>(run.kind) << ":" << run.text;
}

std::vector<ColouredRun> Runs(const Shown& shown, std::int32_t dispStart, std::int32_t dispEnd) {
  std::vector<ColouredRun> runs;
  for (const TColorRun& run : BuildColorRuns(shown.syntax, shown.Slice(), dispStart, dispEnd)) {
    EXPECT_LT(run.DispStart, run.DispEnd);
    EXPECT_GE(run.DispStart, dispStart);
    EXPECT_LE(run.DispEnd, dispEnd);
    runs.push_back({run.Kind, shown.Text(run.DispStart, run.DispEnd)});
  }
  return runs;
}

TEST(TextColoringRuns, TheWholeDocumentGetsEverySpanInOrder) {
  const Shown shown("<a x='1'><!--c--><b>t</b><![CDATA[d]]></a>");
  const std::vector<ColouredRun> expected = {
      {Kind::skTag, "<a x='1'>"}, {Kind::skString, "'1'"}, {Kind::skComment, "<!--c-->"},
      {Kind::skTag, "<b>"},       {Kind::skValue, "t"},    {Kind::skTag, "</b>"},
      {Kind::skCData, "<![CDATA[d]]>"}, {Kind::skTag, "</a>"},
  };
  EXPECT_EQ(Runs(shown, 0, shown.Positions()), expected);
}

TEST(TextColoringRuns, ASliceColoursOnlyItsOwnSpans) {
  // The slice of <b>: the spans of <a> around it map to nothing shown.
  const std::string text = "<a x='1'><b y='2'>t</b><c/></a>";
  const auto from = static_cast<std::int32_t>(text.find("<b"));
  const auto to = static_cast<std::int32_t>(text.find("<c"));
  const Shown shown(text, from, to);
  ASSERT_EQ(shown.Text(0, shown.Positions()), "<b y='2'>t</b>");
  const std::vector<ColouredRun> expected = {
      {Kind::skTag, "<b y='2'>"}, {Kind::skString, "'2'"}, {Kind::skValue, "t"}, {Kind::skTag, "</b>"}};
  EXPECT_EQ(Runs(shown, 0, shown.Positions()), expected);
}

TEST(TextColoringRuns, AViewStartingInsideATagAfterAValueLeavesTheTagUncoloured) {
  // The start tag of <a> runs over three display lines; the view begins on its last line, after
  // the string '1' has ended.
  const Shown shown("<r><a x='1'\n   y='2'>v</a><b/></r>");
  const std::int32_t view = shown.PositionOf("   y=");
  const std::vector<ColouredRun> expected = {
      {Kind::skString, "'2'"}, {Kind::skValue, "v"}, {Kind::skTag, "</a>"}, {Kind::skTag, "<b/>"},
      {Kind::skTag, "</r>"}};
  EXPECT_EQ(Runs(shown, view, shown.Positions()), expected);

  // Beginning inside the string '1' instead, the tag around it still holds the start: it is
  // coloured from there, then the string over it.
  const std::int32_t inString = shown.PositionOf("1'");
  const std::vector<ColouredRun> fromString = Runs(shown, inString, shown.Positions());
  ASSERT_GE(fromString.size(), 2u);
  EXPECT_EQ(fromString[0], (ColouredRun{Kind::skTag, "1'\n   y='2'>"}));
  EXPECT_EQ(fromString[1], (ColouredRun{Kind::skString, "1'"}));

  // Beginning before the first string, the tag is reached and clipped to the view.
  const std::int32_t inTag = shown.PositionOf("a x=");
  const std::vector<ColouredRun> fromTag = Runs(shown, inTag, shown.Positions());
  ASSERT_FALSE(fromTag.empty());
  EXPECT_EQ(fromTag.front(), (ColouredRun{Kind::skTag, "a x='1'\n   y='2'>"}));
}

TEST(TextColoringRuns, TheViewClipsAndEndsTheWalk) {
  const Shown shown("<list><i n='one'>first</i><i n='two'>second</i><i n='three'>third</i></list>");
  // From inside "first" to inside "second": the spans beyond the view are not reached.
  const std::int32_t start = shown.PositionOf("rst</i>");
  const std::int32_t end = shown.PositionOf("cond</i>");
  const std::vector<ColouredRun> expected = {
      {Kind::skValue, "rst"}, {Kind::skTag, "</i>"}, {Kind::skTag, "<i n='two'>"}, {Kind::skString, "'two'"},
      {Kind::skValue, "se"}};
  EXPECT_EQ(Runs(shown, start, end), expected);
}

TEST(TextColoringRuns, NothingWithoutARangeOrAMap) {
  const Shown shown("<a>t</a>");
  EXPECT_TRUE(Runs(shown, 3, 3).empty());
  EXPECT_TRUE(Runs(shown, 4, 2).empty());
  const TIntegerArray none;
  EXPECT_TRUE(BuildColorRuns(shown.syntax, TDisplaySlice{none, none, 0}, 0, 5).empty());
}

TEST(TextColoringRuns, LineEndsOfTheSourceCountOnce) {
  // A text run with CR LF pairs inside: each pair is one display position, and the runs after it
  // still land on their own characters.
  const Shown shown("<r><a>x\r\ny\r\nz</a><b/></r>");
  const std::vector<ColouredRun> runs = Runs(shown, 0, shown.Positions());
  const std::vector<ColouredRun> expected = {{Kind::skTag, "<r>"},  {Kind::skTag, "<a>"},  {Kind::skValue, "x\r\ny\r\nz"},
                                     {Kind::skTag, "</a>"}, {Kind::skTag, "<b/>"}, {Kind::skTag, "</r>"}};
  EXPECT_EQ(runs, expected);
}

}  // namespace
}  // namespace quorin
