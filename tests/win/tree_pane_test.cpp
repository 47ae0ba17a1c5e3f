// The tree pane on the real tree view: items and captions, lazy filling, the unfold rule, revealing
// nodes and a very deep document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/win/open_viewer.h"
#include "viewer/core/NodeHelpers.h"

namespace quorin {
namespace {

using namespace treetest;

// Fixture with no setup or teardown; each test opens its own viewer through OpenViewer and reads
// the real tree view through the treetest helpers.
class TreePaneTest : public ::testing::Test {};

// A prolog of doctype, comment and processing instruction before the element gives the document
// item four children, captioned "catalog", "#COMMENT", "style" and "catalog" as the first test
// expects; the element holds two items, a blank-only note, mixed content and a CDATA section.
const char kCatalog[] =
    "<!DOCTYPE catalog>\r\n<!-- list -->\r\n<?style sheet?>\r\n"
    "<catalog id=\"c1\">\r\n"
    "  <item k=\"1\"><name>one</name><price>1.5</price></item>\r\n"
    "  <item k=\"2\"><name>two</name><price>2.5</price></item>\r\n"
    "  <note>   </note>\r\n"
    "  <text>some <b>bold</b> words</text>\r\n"
    "  <![CDATA[raw]]>\r\n"
    "</catalog>\r\n";

TEST_F(TreePaneTest, DocumentItemAndTopLevelCaptions) {
  // UTF-16LE with a byte-order mark and no declaration: the caption names the version the DOM
  // reports and the encoding the file was read in.
  std::string utf16 = "\xFF\xFE";
  // Each ASCII character followed by a zero byte is one UTF-16LE code unit: 11 characters give 22
  // bytes after the two-byte mark.
  for (char c : std::string("<r><a/></r>")) {
    utf16 += c;
    utf16 += '\0';
  }
  OpenViewer viewer(utf16);
  ASSERT_TRUE(viewer.get());
  HTREEITEM document = Root(viewer.Tree());
  EXPECT_EQ(Caption(viewer.Tree(), document), "?xml version=\"1.0\" encoding=\"UTF-16LE\"?");
  // The document item is the only item at the top level, so its next sibling is null.
  EXPECT_EQ(Next(viewer.Tree(), document, TVGN_NEXT), nullptr) << "one top-level item";

  OpenViewer catalog(kCatalog);
  ASSERT_TRUE(catalog.get());
  HWND tree = catalog.Tree();
  document = Root(tree);
  EXPECT_EQ(Caption(tree, document), "?xml version=\"1.0\" encoding=\"UTF-8\"?");
  EXPECT_TRUE(IsExpanded(tree, document));
  EXPECT_EQ(Captions(tree, ChildItems(tree, document)),
            (std::vector<std::string>{"catalog", "#COMMENT", "style", "catalog"}));
}

TEST_F(TreePaneTest, DocumentElementIsSelectedAndUnfoldedForSmallFiles) {
  OpenViewer viewer(kCatalog);
  ASSERT_TRUE(viewer.get());
  HWND tree = viewer.Tree();
  // After loading, the caret sits on the document element's item, not on the document item.
  HTREEITEM selected = Selected(tree);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(viewer->GetSelectedNode(), viewer->FDoc->DocumentElement());
  EXPECT_TRUE(IsExpanded(tree, selected));
  // Significant children only: the blank-only <note> has no button; <text> shows its text items.
  std::vector<HTREEITEM> children = ChildItems(tree, selected);
  EXPECT_EQ(Captions(tree, children), (std::vector<std::string>{"item", "item", "note", "text", "#CDATA"}));
  // The first <item> has element children, so its button flag is 1 even though its children are
  // not filled yet.
  EXPECT_EQ(ChildrenFlag(tree, children[0]), 1);
  // Flag 0: the blank-only <note> and the CDATA item have nothing to expand.
  EXPECT_EQ(ChildrenFlag(tree, children[2]), 0);
  EXPECT_EQ(ChildrenFlag(tree, children[4]), 0);
  // The document element's children are not filled yet.
  EXPECT_TRUE(ChildItems(tree, children[0]).empty());
  // 10 items: the document item, its four top-level children and the five children of the unfolded
  // document element (1 + 4 + 5).
  EXPECT_EQ(viewer->FTreeNodeCount, 10);
}

TEST_F(TreePaneTest, BranchesFillOnceWhenFirstExpanded) {
  OpenViewer viewer(kCatalog);
  ASSERT_TRUE(viewer.get());
  HWND tree = viewer.Tree();
  std::vector<HTREEITEM> children = ChildItems(tree, Selected(tree));
  // children[3] is <text>, whose mixed content yields text, element, text.
  HTREEITEM text = children[3];
  Expand(tree, text);
  EXPECT_EQ(Captions(tree, ChildItems(tree, text)), (std::vector<std::string>{"#TEXT", "b", "#TEXT"}));
  const int count = viewer->FTreeNodeCount;
  // Collapsing, expanding again and calling EnsureTreeChildren directly must all leave the count
  // as the first expansion left it (10 + 3 = 13).
  SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(text));
  Expand(tree, text);
  viewer->EnsureTreeChildren(text);
  EXPECT_EQ(viewer->FTreeNodeCount, count) << "a filled item gets nothing more";
  EXPECT_EQ(ChildItems(tree, text).size(), 3u);
  // Every lParam indexes the item's node.
  HTREEITEM bold = ChildItems(tree, text)[1];
  // The item's lParam is an index into FTreeNodes and must fall within 0..FTreeNodeCount-1.
  LPARAM index = GetTreeItemParam(tree, bold);
  ASSERT_GE(index, 0);
  ASSERT_LT(index, viewer->FTreeNodeCount);
  EXPECT_EQ(GetNodeDisplayName(viewer->FTreeNodes[index]), u"b");
  // The node table holds at least 64 entries while only 13 items exist, so its size runs ahead of
  // FTreeNodeCount.
  EXPECT_GE(viewer->FTreeNodes.size(), 64u);
}

TEST_F(TreePaneTest, UnfoldStopsAtExactlyMaxUnfoldSize) {
  const std::string bytes = kCatalog;
  const std::string size = std::to_string(bytes.size());
  {
    // A limit equal to the file size does not unfold: the element is still selected, but collapsed
    // and unfilled.
    OpenViewer atLimit(bytes, "max-unfold-size=" + size + "\r\n");
    ASSERT_TRUE(atLimit.get());
    HTREEITEM selected = Selected(atLimit.Tree());
    EXPECT_EQ(atLimit->GetSelectedNode(), atLimit->FDoc->DocumentElement());
    EXPECT_FALSE(IsExpanded(atLimit.Tree(), selected));
    EXPECT_TRUE(ChildItems(atLimit.Tree(), selected).empty());
  }
  {
    // One byte more than the file size unfolds, so unfolding needs the size to be strictly below
    // the limit.
    OpenViewer belowLimit(bytes, "max-unfold-size=" + std::to_string(bytes.size() + 1) + "\r\n");
    ASSERT_TRUE(belowLimit.get());
    EXPECT_TRUE(IsExpanded(belowLimit.Tree(), Selected(belowLimit.Tree())));
  }
}

TEST_F(TreePaneTest, BuildTreeWithoutAnElementSelectsTheDocument) {
  OpenViewer viewer("<!--a--><r/>");
  ASSERT_TRUE(viewer.get());
  xml::Node* root = viewer->FDoc->DocumentElement();
  // Detaching the element leaves the comment as the document's only child.
  viewer->FDoc->Root()->RemoveChild(root);
  // The flag is held across the delete and the rebuild and cleared afterwards, the same pattern
  // used around RevealNode below.
  viewer->FIgnoreTreeSelChange = true;
  SendMessageW(viewer.Tree(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  viewer->BuildTree();
  viewer->FIgnoreTreeSelChange = false;
  // Two items: the document item and the comment.
  EXPECT_EQ(viewer->FTreeNodeCount, 2);
  // With no element to select, BuildTree selects the document item itself.
  EXPECT_EQ(Selected(viewer.Tree()), Root(viewer.Tree()));
  EXPECT_EQ(viewer->GetSelectedNode(), viewer->FDoc->Root());
}

TEST_F(TreePaneTest, RevealOpensEveryBranchOnTheWay) {
  // A limit of -1 keeps the tree folded, so every branch down to <d> starts unfilled.
  OpenViewer viewer("<a><b><c><d id=\"x\">text</d></c></b><b2/></a>", "max-unfold-size=-1\r\n");
  ASSERT_TRUE(viewer.get());
  HWND tree = viewer.Tree();
  xml::Node* a = viewer->FDoc->DocumentElement();
  xml::Node* d = a->FirstChild()->FirstChild()->FirstChild();
  // d lies three unfilled levels down, so it has no item yet.
  EXPECT_EQ(viewer->FindTreeItemForNode(d), nullptr) << "collapsed branches are not searched";

  viewer->FIgnoreTreeSelChange = true;
  viewer->RevealNode(d->Attribute(u"id"));
  viewer->FIgnoreTreeSelChange = false;
  EXPECT_EQ(viewer->GetSelectedNode(), d) << "an attribute reveals its element";
  HTREEITEM item = viewer->FindTreeItemForNode(d);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(Selected(tree), item);
  EXPECT_TRUE(IsExpanded(tree, item));
  // Walks from d's item up to the document item; each ancestor on the way must be expanded.
  for (HTREEITEM up = Next(tree, item, TVGN_PARENT); up != nullptr; up = Next(tree, up, TVGN_PARENT)) {
    EXPECT_TRUE(IsExpanded(tree, up)) << Caption(tree, up);
  }

  // A node without an item leaves its nearest revealed ancestor selected.
  xml::Node* blank = viewer->FDoc->CreateText(u"   ");
  a->AppendChild(blank);
  viewer->RevealNode(blank);
  EXPECT_EQ(viewer->GetSelectedNode(), a);
  viewer->RevealNode(nullptr);
  EXPECT_EQ(viewer->GetSelectedNode(), a);
}

TEST_F(TreePaneTest, DeepDocumentLoadsAndCloses) {
  // Reserves seven bytes per level ("<d>" plus "</d>") and eight more for the text.
  constexpr int kDepth = 100000;
  std::string text;
  text.reserve(kDepth * 7 + 8);
  for (int i = 0; i < kDepth; ++i) text += "<d>";
  text += "x";
  for (int i = 0; i < kDepth; ++i) text += "</d>";
  OpenViewer viewer(text);
  ASSERT_TRUE(viewer.get());
  HTREEITEM selected = Selected(viewer.Tree());
  EXPECT_EQ(Caption(viewer.Tree(), selected), "d");
  // Only the outermost <d> is unfolded, so it shows exactly one child item: the next <d>.
  EXPECT_EQ(ChildItems(viewer.Tree(), selected).size(), 1u);
}

}  // namespace
}  // namespace quorin
