/*
 * Tests BuildTableModel, which takes a node, a flat level and a sibling name, chooses a view mode
 * (TABLE, SINGLE, SAME or FLAT in the expected strings) and fills the columns, cells, cell
 * references and row nodes. Each case is compared as a single Describe string, and
 * ExpectConsistent checks that the parallel arrays line up. Later tests check that row nodes and
 * references point at the parsed document's own nodes. They also check that a very deep row, a row
 * widened by many children and a row with thousands of names give the cells the narrow cases
 * predict.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/viewer/table_support.h"
#include "viewer/core/TableBuild.h"

namespace quorin {
namespace {

using table_test::Describe;
using table_test::ExpectConsistent;
using table_test::Find;
using table_test::Parse;

struct TableCase {
  const char* name;
  const char* xml;
  const char* path;  // below the document element; "" for the document element itself
  // 0 in most cases; 1 asks for the FLAT view, which the builder may decline and fall back to
  // another mode.
  int flatLevel;
  // Empty for no sibling filter; a name asks for the SAME view of the node's children with that
  // name.
  const char16_t* sameName;
  // The model as Describe writes it, including the kind letter of each cell.
  const char* expected;
};

TEST(BuildTableModel, ChoosesTheViewAndFillsTheCells) {
  // In the worked example, @id comes first and the other attributes of dims follow in name order,
  // so dims.@h precedes dims.@w even where w is written first. The name column takes the element's
  // text, so its cells are of kind E.
  const std::vector<TableCase> cases = {
      {"worked example",
       "<list><item id='1'><name>a</name><dims w='2' h='3'/></item>"
       "<item id='4'><name>b</name><dims w='5' h='6'/></item>"
       "<item id='7'><name>c</name><dims h='9' w='8'/></item></list>",
       "", 0, u"",
       "TABLE: @id|name|dims.@h|dims.@w / 1[A]|a[E]|3[A]|2[A] / 4[A]|b[E]|6[A]|5[A] / "
       "7[A]|c[E]|9[A]|8[A]"},
      {"attributes in name order", "<r><x name='n' id='i' date='d'/><x id='j'/></r>", "", 0, u"",
       "TABLE: @id|@date|@name / i[A]|d[A]|n[A] / j[A]|[-]|[-]"},
      {"simple values give the key-value layout", "<r><item>a</item><item>b</item></r>", "", 0,
       u"", "SINGLE: Key|Value / item[-]|a[E] / item[-]|b[E]"},
      {"one element child", "<r a='1'><only x='2'/></r>", "", 0, u"",
       "SINGLE: Key|Value / @a[-]|1[A] / only[-]|[-]"},
      {"names differing in case are not one name", "<r><item v='1'/><Item v='2'/></r>", "", 0,
       u"", "SINGLE: Key|Value / item[-]|[-] / Item[-]|[-]"},
      {"keys are case-sensitive", "<r><x ID='1'/><x id='2'/></r>", "", 0, u"",
       "TABLE: @ID|@id / 1[A]|[-] / [-]|2[A]"},
      {"attribute group and text form of one child",
       "<r><x><e a='1' b='2'/></x><x><e a='3'>text</e></x></r>", "", 0, u"",
       "TABLE: e.@a|e.@b|e / 1[A]|2[A]|[-] / 3[A]|[-]|text[E]"},
      {"a child holding elements", "<r><x><e><f>1</f><g>2</g></e></x><x><e>3</e></x></r>", "", 0,
       u"", "TABLE: e / 12[-] / 3[E]"},
      {"text content is untrimmed", "<r><x><e> a b </e></x><x><e/></x></r>", "", 0, u"",
       "TABLE: e /  a b [E] / [-]"},
      {"the first child of a name decides", "<r><x><e>1</e><e a='2'/></x><x><e a='3'/></x></r>",
       "", 0, u"", "TABLE: e|e.@a / 1[E]|[-] / [-]|3[A]"},
      {"same siblings: only that name", "<r><a v='1'/><b v='2'/><a v='3'/></r>", "", 0, u"a",
       "SAME: @v / 1[A] / 3[A]"},
      {"same siblings without keys: the parent as key-value",
       "<r k='0'><a/><b>t</b><a/><!--c--></r>", "", 0, u"a",
       "SAME: Key|Value / @k[-]|0[A] / a[-]|[-] / b[-]|t[E] / a[-]|[-] / #COMMENT[-]|c[C]"},
      {"same siblings with a name no child has", "<r><a v='1'/><a v='2'/></r>", "", 0, u"zz",
       "SAME: Key|Value / a[-]|[-] / a[-]|[-]"},
      {"key-value rows of every node type",
       "<r><e>x</e>text<![CDATA[cd]]><?pi data?><!--c--><f><g/></f></r>", "", 0, u"",
       "SINGLE: Key|Value / e[-]|x[E] / #TEXT[-]|text[T] / #CDATA[-]|cd[D] / pi[-]|data[P] / "
       "#COMMENT[-]|c[C] / f[-]|[-]"},
      {"names outside ANSI",
       "<r><\xD0\xB7 \xE5\x90\x8D='1'/><\xD0\xB7 \xE5\x90\x8D='2'/></r>", "", 0, u"",
       "TABLE: @\xE5\x90\x8D / 1[A] / 2[A]"},
      {"flat level on a node the FLAT builder declines",
       "<r><x><a>1</a></x><x><a>2</a></x></r>", "", 1, u"", "TABLE: a / 1[E] / 2[E]"},
      {"flat level accepted", "<r><x><a k='color' v='red'/></x><x><a k='color' v='blue'/></x></r>",
       "", 1, u"", "FLAT: color / red[A] / blue[A]"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed parse is reported inside Parse, and the assertion stops this case before Find is
    // called on a null document.
    auto doc = Parse(c.xml);
    ASSERT_TRUE(doc);
    xml::Node* node = Find(*doc, c.path);
    ASSERT_NE(node, nullptr);
    const TTableModel model = BuildTableModel(node, c.flatLevel, c.sameName);
    EXPECT_EQ(Describe(model), c.expected);
    // flatActive must be true exactly when the FLAT view was chosen, including when a flat level
    // was asked for but declined.
    EXPECT_EQ(model.flatActive, model.viewMode == u"FLAT");
    ExpectConsistent(model);
  }
}

TEST(BuildTableModel, RowNodesAndReferencesPointIntoTheDocument) {
  auto doc = Parse("<r a='1'><x id='1'><n>t</n></x><x id='2'/><!--c--></r>");
  xml::Node* r = Find(*doc);
  // The comment child of r yields no row in the TABLE view; only the two x elements do.
  const TTableModel table = BuildTableModel(r, 0, u"");
  ASSERT_EQ(table.rowNodes.size(), 2u);
  EXPECT_EQ(table.rowNodes[0], Find(*doc, "x[1]"));
  EXPECT_EQ(table.rowNodes[1], Find(*doc, "x[2]"));
  EXPECT_EQ(table.cellRefs[0][0].Node, Find(*doc, "x[1]")->Attribute(u"id"));
  // A cell of element text refers to the text child of n, not to n itself.
  EXPECT_EQ(table.cellRefs[0][1].Node, Find(*doc, "x[1]/n")->FirstChild());  // the text child

  // In the SINGLE view of x[1], the row for an attribute has the attribute node itself as its row
  // node.
  const TTableModel single = BuildTableModel(Find(*doc, "x[1]"), 0, u"");
  ASSERT_EQ(single.rowNodes.size(), 2u);
  EXPECT_EQ(single.rowNodes[0], Find(*doc, "x[1]")->Attribute(u"id"));
  EXPECT_EQ(single.rowNodes[1], Find(*doc, "x[1]/n"));
}

TEST(BuildTableModel, TheDocumentAndATextNode) {
  auto doc = Parse("<?xml version='1.0'?><!DOCTYPE r><!--top--><?app x?><r a='1'>text</r>");
  const TTableModel model = BuildTableModel(doc->Root(), 0, u"");
  EXPECT_EQ(Describe(model),
            "SINGLE: Key|Value / r[-]|[-] / #COMMENT[-]|top[C] / app[-]|x[P] / r[-]|text[E]");
  ExpectConsistent(model);

  xml::Node* text = Find(*doc)->FirstChild();
  ASSERT_EQ(text->Type(), xml::NodeType::Text);
  // A text node has no children or attributes, so even with a flat level it gives only the
  // key-value header and no rows.
  EXPECT_EQ(Describe(BuildTableModel(text, 2, u"")), "SINGLE: Key|Value");
}

TEST(BuildTableModel, ManyRowsDoNotDependOnRecursion) {
  // A deep chain under one row: the key test walks the subtree without recursion.
  std::string xml = "<r><x>";
  for (int i = 0; i < 100000; ++i) xml += "<d>";
  for (int i = 0; i < 100000; ++i) xml += "</d>";
  xml += "</x><x><d a='1'/></x></r>";
  auto doc = Parse(xml);
  ASSERT_TRUE(doc);
  // The chain's top d has no text, so its cell is empty. The second row adds the d.@a column after
  // d.
  EXPECT_EQ(Describe(BuildTableModel(Find(*doc), 0, u"")), "TABLE: d|d.@a / [-]|[-] / [-]|1[A]");
}


// <name attributes>text</name>, built by appending (GCC 12 warns falsely on chains of operator+).
std::string Element(const std::string& name, const std::string& text, const char* attributes = "") {
  std::string out = "<";
  // Appends the start tag, the text and the end tag in turn; attributes must begin with a space
  // when given.
  out.append(name).append(attributes).append(">").append(text).append("</").append(name).append(">");
  return out;
}

// `prefix` followed by the decimal digits of `n`.
std::string Numbered(const char* prefix, int n) { return std::string(prefix).append(std::to_string(n)); }

// Rows with many children are looked up by name rather than scanned; the cells must not change.
// Each narrow table is widened by filler children at the front of every row, which come first as
// columns, and its own columns must then read exactly as before.
TEST(BuildTableModel, WideRowsFillTheirCellsAsNarrowRowsDo) {
  const char* const narrowTables[] = {
      "<r><x><e>1</e><e a='2'/></x><x><e a='3'/></x></r>",
      "<r><x><e><f>1</f></e><e>2</e></x><x>\n  <e> 3 </e>\n</x></r>",
      "<r><x><e a='1' b='2'/></x><x><e a='3'>text</e></x></r>",
      "<r><x><p>elem</p></x><x><?p pi?><p>later</p></x><x><!--c--></x></r>",
      "<r><x><g/></x><x id='1'><g>t</g><g>u</g></x><x></x></r>",
  };
  std::string fillers;
  std::vector<std::u16string> fillerColumns;
  // Twenty fillers, w1..w20, each holding its own number as text, are expected as the first twenty
  // columns in this order.
  for (int i = 1; i <= 20; ++i) {
    fillers += Element(Numbered("w", i), std::to_string(i));
    fillerColumns.push_back(xml::Utf8ToUtf16(Numbered("w", i)));
  }
  for (const char* narrowXml : narrowTables) {
    SCOPED_TRACE(narrowXml);
    std::string wideXml = narrowXml;
    // Each insertion goes right after the '>' of an x start tag, so attributes such as id='1' stay
    // in place. The search restarts from at+1, and the fillers contain no "<x" to match again.
    for (std::size_t at = wideXml.find("<x"); at != std::string::npos; at = wideXml.find("<x", at + 1)) {
      wideXml.insert(wideXml.find('>', at) + 1, fillers);
    }
    auto narrowDoc = Parse(narrowXml);
    auto wideDoc = Parse(wideXml);
    ASSERT_TRUE(narrowDoc && wideDoc);
    const TTableModel narrow = BuildTableModel(Find(*narrowDoc), 0, u"");
    const TTableModel wide = BuildTableModel(Find(*wideDoc), 0, u"");
    ExpectConsistent(wide);
    ASSERT_EQ(narrow.viewMode, u"TABLE");
    ASSERT_EQ(wide.viewMode, u"TABLE");
    std::vector<std::u16string> columns = fillerColumns;
    columns.insert(columns.end(), narrow.columns.begin(), narrow.columns.end());
    ASSERT_EQ(wide.columns, columns);
    ASSERT_EQ(wide.cells.size(), narrow.cells.size());
    for (std::size_t r = 0; r < narrow.cells.size(); ++r) {
      for (std::size_t c = 0; c < narrow.columns.size(); ++c) {
        SCOPED_TRACE(testing::Message() << "row " << r << ", column " << table_test::Utf8(narrow.columns[c]));
        // Narrow column c sits at wide column c+20, behind the fillers.
        EXPECT_EQ(wide.cells[r][c + 20], narrow.cells[r][c]);
        EXPECT_EQ(wide.cellRefs[r][c + 20].Kind, narrow.cellRefs[r][c].Kind);
      }
    }
  }
}

TEST(BuildTableModel, AWideRowTakesTheFirstChildOfEachName) {
  // The first row names f1..f3000 in order, so column i-1 is fi.
  constexpr int kNames = 3000;
  std::string xml = "<r><x>";
  for (int i = 1; i <= kNames; ++i) xml += Element(Numbered("f", i), Numbered("a", i));
  xml += "</x><x>";
  // The other row holds the names in reverse, every third one twice, and lacks every fifth.
  for (int i = kNames; i >= 1; --i) {
    if (i % 5 == 0) continue;
    const std::string name = Numbered("f", i);
    xml += Element(name, Numbered("b", i));
    // The repeat of every third name carries an attribute. The column count below must still be
    // kNames, because only the first child of a name counts.
    if (i % 3 == 0) xml += Element(name, "later", " a='1'");
  }
  xml += "</x></r>";
  auto doc = Parse(xml);
  ASSERT_TRUE(doc);
  const TTableModel model = BuildTableModel(Find(*doc), 0, u"");
  ASSERT_EQ(model.columns.size(), static_cast<std::size_t>(kNames));
  ExpectConsistent(model);
  xml::Node* second = Find(*doc, "x[2]");
  for (int i = 1; i <= kNames; ++i) {
    SCOPED_TRACE(i);
    const std::size_t c = static_cast<std::size_t>(i - 1);
    EXPECT_EQ(model.cells[0][c], xml::Utf8ToUtf16(Numbered("a", i)));
    // A name the second row lacks gives an empty cell with no reference.
    if (i % 5 == 0) {
      EXPECT_EQ(model.cells[1][c], u"");
      EXPECT_EQ(model.cellRefs[1][c].Kind, TXmlCellKind::ckNone);
    } else {
      EXPECT_EQ(model.cells[1][c], xml::Utf8ToUtf16(Numbered("b", i)));
      ASSERT_NE(model.cellRefs[1][c].Node, nullptr);
      // The reference is the text child of an f element, so two Parent steps reach the second row.
      EXPECT_EQ(model.cellRefs[1][c].Node->Parent()->Parent(), second);
      // No attributes on the parent shows it is the first f of that name, not the later copy with
      // a='1'.
      EXPECT_EQ(model.cellRefs[1][c].Node->Parent()->AttributeCount(), 0u);
    }
  }
}

}  // namespace
}  // namespace quorin
