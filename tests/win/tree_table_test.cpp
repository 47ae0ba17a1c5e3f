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

  viewer->FViewMode = u"untouched";  // a table build would replace it
  viewer->SelectCorrespondingItem(3);  // outside the visible rows: nothing at all
  viewer->SelectCorrespondingItem(-1);
  EXPECT_EQ(viewer->GetSelectedNode(), viewer->FDoc->DocumentElement());
  EXPECT_EQ(viewer->FViewMode, u"untouched");

  // A visible row whose model row is gone does nothing either.
  viewer->FVisibleRows[0] = 7;
  viewer->SelectCorrespondingItem(0);
  EXPECT_EQ(viewer->FViewMode, u"untouched");
  viewer->FVisibleRows[0] = 0;

  xml::Node* second = viewer->FRowNodes[viewer->FVisibleRows[1]];
  viewer->SelectCorrespondingItem(1);
  EXPECT_FALSE(viewer->FIgnoreTreeSelChange);
  EXPECT_EQ(viewer->GetSelectedNode(), second);
  EXPECT_EQ(GetFocus(), viewer.Tree());
  EXPECT_EQ(mode, u"TABLE");
  EXPECT_EQ(viewer->FViewMode, u"SINGLE") << "the table was rebuilt for the row's node";
}

TEST_F(TreePaneTest, ShowSameSiblingsSelectsTheParentForElementsOnly) {
  OpenViewer viewer("<r><a k=\"1\"/><b/><a k=\"2\"/>text<!--c--></r>");
  ASSERT_TRUE(viewer.get());
  HWND tree = viewer.Tree();
  const HTREEITEM element = Selected(tree);
  std::vector<HTREEITEM> children = ChildItems(tree, element);
  ASSERT_EQ(children.size(), 5u);

  // The text and the comment item, and no selection at all: nothing happens.
  for (HTREEITEM item : {children[3], children[4], static_cast<HTREEITEM>(nullptr)}) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    ASSERT_EQ(Selected(tree), item);
    viewer->ShowSameSiblings();
    EXPECT_EQ(Selected(tree), item);
    EXPECT_TRUE(viewer->FSameNameFilter.empty());
  }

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
