/*
 * Checks BuildFlatTableModel, which turns the children of a node into one table with a row per
 * child and a column per key, or declines by returning an empty optional. A table of cases pairs
 * XML text, a path to the node, a descent level and a same-sibling name with the text Describe
 * should give. Each accepted model must also set flatActive and pass ExpectConsistent. Two more
 * tests check the row nodes and cell references of one model, and what BuildTableModel shows when
 * the flat build declines.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/viewer/table_support.h"
#include "viewer/core/FlatTable.h"
#include "viewer/core/TableBuild.h"

namespace quorin {
namespace {

using table_test::Describe;
using table_test::ExpectConsistent;
using table_test::Find;
using table_test::Parse;

// One row of the case table. Its fields go straight to Find and BuildFlatTableModel, and expected
// is compared with Describe of the result.
struct FlatCase {
  const char* name;
  const char* xml;
  const char* path;  // below the document element
  // Sets how far below each row element keys are taken from. Some level 1 and level 2 cases use
  // the same XML: the deeper level turns element children into dotted keys such as p.q or e.@a,
  // and shows attributes where level 1 shows text.
  int level;
  // When not empty, only children of this name become rows. With u"x" the y child between the two
  // x rows is left out, and a name that no child has makes the build decline.
  const char16_t* sameName;
  const char* expected;  // "" when the builder declines
};

TEST(BuildFlatTableModel, AcceptsOrDeclines) {
  // In the worked example a field element with k and v attributes gives a column named by its k
  // value (color) that holds its v value. The other children give keys such as name or size.@w.
  const std::vector<FlatCase> cases = {
      {"worked example",
       "<doc><header/>"
       "<record id='1'><name>a</name><size w='2' h='3'/><field k='color' v='red'/></record>"
       "<record id='4'><name>b</name><size w='5' h='6'/><field k='color' v='blue'/></record></doc>",
       "", 1, u"",
       "FLAT: @id|name|size.@h|size.@w|color / 1[A]|a[E]|3[A]|2[A]|red[A] / "
       "4[A]|b[E]|6[A]|5[A]|blue[A]"},
      {"all leaves: nothing nested, nothing skipped", "<r><x><a>1</a></x><x><a>2</a></x></r>", "",
       1, u"", ""},
      {"repeated child at level 2", "<r><x><p><q>1</q><q>2</q></p></x><x><p><q>3</q></p></x></r>",
       "", 2, u"", ""},
      {"too deep at level 1", "<r><x><p><q>1</q></p></x><x><p><q>3</q></p></x></r>", "", 1, u"",
       ""},
      {"level 2 descends", "<r><x><p><q>1</q></p></x><x><p><q>3</q></p></x></r>", "", 2, u"",
       "FLAT: p.q / 1[E] / 3[E]"},
      {"one leading element skipped", "<doc><head>h</head><row><a>1</a></row><row><a>2</a></row></doc>",
       "", 1, u"", "FLAT: a / 1[E] / 2[E]"},
      {"two leading elements skipped",
       "<doc><h1/><h2/><row><a>1</a></row><row><a>2</a></row></doc>", "", 1, u"",
       "FLAT: a / 1[E] / 2[E]"},
      {"skipping needs two rows left", "<doc><h1/><h2/><row><a>1</a></row></doc>", "", 1, u"", ""},
      {"no skipping below the document element",
       "<doc><in><head/><row><a>1</a></row><row><a>2</a></row></in></doc>", "in", 1, u"", ""},
      {"one row with a nested key", "<r><x><s w='1'/></x></r>", "", 1, u"", "FLAT: s.@w / 1[A]"},
      {"empty k: attribute group", "<r><x><e k='' v='1'/></x></r>", "", 1, u"",
       "FLAT: e.@k|e.@v / [A]|1[A]"},
      {"empty k twice in a row", "<r><x><e k='' v='1'/><e k='' v='2'/></x></r>", "", 1, u"", ""},
      {"equal k values in a row", "<r><x><e k='a' v='1'/><f k='a' v='2'/></x></r>", "", 1, u"",
       ""},
      {"k value equal to another key", "<r><x id='1'><e k='@id' v='2'/></x></r>", "", 1, u"", ""},
      {"leaf with text and a comment", "<r><x><s w='1'/><e>t<!--c--></e></x></r>", "", 1, u"",
       "FLAT: s.@w|e / 1[A]|t[-]"},
      {"a point in a name next to a nested path", "<r><x><a.b>1</a.b><a b='2'/></x></r>", "", 1,
       u"", "FLAT: a.b|a.@b / 1[E]|2[A]"},
      {"level 1 leaf with attributes and text", "<r><x><e a='1'>t</e><s w='2'/></x></r>", "", 1,
       u"", "FLAT: e|s.@w / t[E]|2[A]"},
      {"level 2 descent shows attributes, not text", "<r><x><e a='1'>t</e><s w='2'/></x></r>", "",
       2, u"", "FLAT: e.@a|s.@w / 1[A]|2[A]"},
      {"keys first seen in later rows", "<r><x><s w='1'/></x><x><t h='2'/><s w='3'/></x></r>", "",
       1, u"", "FLAT: s.@w|t.@h / 1[A]|[-] / 3[A]|2[A]"},
      {"a row without fields", "<r><x><s w='1'/></x><x/></r>", "", 1, u"", ""},
      {"a row of text only", "<r><x><s w='1'/></x><x>text<!--c--></x></r>", "", 1, u"", ""},
      {"no element child", "<r>text</r>", "", 1, u"", ""},
      {"children of different names", "<r><x><s w='1'/></x><y><s w='1'/></y></r>", "", 1, u"", ""},
      {"same siblings name no child has", "<r><x><s w='1'/></x></r>", "", 1, u"zz", ""},
      {"same siblings restricts the rows",
       "<r><x><s w='1'/></x><y><s w='9'/></y><x><s w='2'/></x></r>", "", 1, u"x",
       "FLAT: s.@w / 1[A] / 2[A]"},
      {"k and v with more attributes", "<r><x><e k='c' v='1' z='3'/></x></r>", "", 1, u"",
       "FLAT: c / 1[A]"},
      {"k and v element with text still a pair", "<r><x><e k='c' v='1'>t</e></x></r>", "", 1, u"",
       "FLAT: c / 1[A]"},
  };
  // SCOPED_TRACE tags each failure with the case name, so a wrong expectation points at its row in
  // the table.
  for (const FlatCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = Parse(c.xml);
    // ASSERT_* returns from the whole test. A case whose XML fails to parse, or whose path is not
    // found, also stops every case after it.
    ASSERT_TRUE(doc);
    xml::Node* node = Find(*doc, c.path);
    ASSERT_NE(node, nullptr);
    const std::optional<TTableModel> model = BuildFlatTableModel(node, c.level, c.sameName);
    // A declined build is compared as an empty string, which is why declining cases give "" as
    // expected.
    EXPECT_EQ(model ? Describe(*model) : std::string(), c.expected);
    if (model) {
      // Only accepted models are checked here, since a declined build has no model to inspect.
      EXPECT_TRUE(model->flatActive);
      ExpectConsistent(*model);
    }
  }
}

TEST(BuildFlatTableModel, RowsAreTheRowElementsAndKeysStayApart) {
  auto doc = Parse("<doc><head/><rec><a.b>1</a.b><a><b>2</b></a></rec><rec/></doc>");
  // The second rec has no field: the whole table declines.
  EXPECT_FALSE(BuildFlatTableModel(Find(*doc), 2, u""));

  // The element named a.b and the path a/b both give the header a.b. The second rec has only a.b,
  // so its cell under the a/b column is empty and shows [-].
  doc = Parse("<doc><head/><rec><a.b>1</a.b><a><b>2</b></a></rec><rec><a.b>3</a.b></rec></doc>");
  const std::optional<TTableModel> model = BuildFlatTableModel(Find(*doc), 2, u"");
  ASSERT_TRUE(model);
  // Both headers read a.b, but the keys (and so the columns) differ.
  EXPECT_EQ(Describe(*model), "FLAT: a.b|a.b / 1[E]|2[E] / 3[E]|[-]");
  // Row nodes are the rec elements themselves. The leading head element is skipped, so row 0 is
  // rec[1].
  EXPECT_EQ(model->rowNodes[0], Find(*doc, "rec[1]"));
  EXPECT_EQ(model->rowNodes[1], Find(*doc, "rec[2]"));
  // cellRefs[0][1] is the second column of the first row. For this element cell it refers to the
  // text node inside b, not to b itself.
  EXPECT_EQ(model->cellRefs[0][1].Node, Find(*doc, "rec[1]/a/b")->FirstChild());
}

// The flat build declines on both documents: there is no skipping below the document element, and
// no child has the name zz. BuildTableModel then gives a SINGLE or SAME Key|Value table instead.
TEST(BuildFlatTableModel, DeclinedBuildsFallBackToTheOrdinaryView) {
  auto doc = Parse("<doc><in><head/><row><a>1</a></row><row><a>2</a></row></in></doc>");
  // Each child of in gives one Key|Value row, with its text content as the value, which is empty
  // for head.
  EXPECT_EQ(Describe(BuildTableModel(Find(*doc, "in"), 2, u"")),
            "SINGLE: Key|Value / head[-]|[-] / row[-]|1[-] / row[-]|2[-]");
  doc = Parse("<r><x><s w='1'/></x></r>");
  EXPECT_EQ(Describe(BuildTableModel(Find(*doc), 1, u"zz")), "SAME: Key|Value / x[-]|[-]");
}

}  // namespace
}  // namespace quorin
