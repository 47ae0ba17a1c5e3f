// The tree pane together with the grid: a row's node selected in the tree, and "Show same siblings"
// rebuilding the table for the parent.
#include <gtest/gtest.h>

#include "tests/win/open_viewer.h"

namespace quorin {
namespace {

using namespace treetest;

class TreePaneTest : public ::testing::Test {};

TEST_F(TreePaneTest, SelectCorrespondingItemFollowsTheRow) {
  OpenViewer viewer("<list><row n=\"1\"/><row n=\"2\"/><row n=\"3\"/></list>");
  ASSERT_TRUE(viewer.get());
  ASSERT_EQ(viewer->FVisibleRows.size(), 3u);
  const std::u16string mode = viewer->FViewMode;

  viewer->SelectCorrespondingItem(3);  // outside the visible rows: nothing at all
  viewer->SelectCorrespondingItem(-1);
  EXPECT_EQ(viewer->GetSelectedNode(), viewer->FDoc->DocumentElement());
  EXPECT_EQ(viewer->FVisibleRows.size(), 3u);

  xml::Node* second = viewer->FRowNodes[viewer->FVisibleRows[1]];
  viewer->SelectCorrespondingItem(1);
  EXPECT_FALSE(viewer->FIgnoreTreeSelChange);
  EXPECT_EQ(viewer->GetSelectedNode(), second);
  EXPECT_EQ(GetFocus(), viewer.Tree());
  EXPECT_EQ(mode, u"TABLE");
  EXPECT_EQ(viewer->FViewMode, u"SINGLE") << "the table was rebuilt for the row's node";
}

TEST_F(TreePaneTest, ShowSameSiblingsSelectsTheParentForElementsOnly) {
  OpenViewer viewer("<r><a k=\"1\"/><b/><a k=\"2\"/>text</r>");
  ASSERT_TRUE(viewer.get());
  HWND tree = viewer.Tree();
  std::vector<HTREEITEM> children = ChildItems(tree, Selected(tree));
  ASSERT_EQ(children.size(), 4u);

  // The text item: nothing happens.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(children[3]));
  viewer->ShowSameSiblings();
  EXPECT_EQ(Selected(tree), children[3]);
  EXPECT_TRUE(viewer->FSameNameFilter.empty());

  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(children[0]));
  viewer->ShowSameSiblings();
  EXPECT_EQ(viewer->GetSelectedNode(), viewer->FDoc->DocumentElement());
  EXPECT_EQ(viewer->FViewMode, u"SAME");
  EXPECT_EQ(viewer->FRowNodes.size(), 2u) << "only the two <a> rows";
  EXPECT_TRUE(viewer->FSameNameFilter.empty()) << "the table build consumed the name";

  // On the document element the document's item is selected.
  viewer->ShowSameSiblings();
  EXPECT_EQ(Selected(tree), Root(tree));
}

}  // namespace
}  // namespace quorin
