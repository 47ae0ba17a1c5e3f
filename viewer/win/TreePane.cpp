// The tree pane: items stand for DOM nodes and are created one level at a time, when a branch is
// first expanded. An item's lParam is the index of its node in FTreeNodes.
#include <algorithm>

#include "viewer/core/NodeHelpers.h"
#include "viewer/win/FlagGuard.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {

namespace {

HTREEITEM GetNextItem(HWND treeWnd, HTREEITEM item, WPARAM relation) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(treeWnd, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

void SelectItem(HWND treeWnd, HTREEITEM item) {
  SendMessageW(treeWnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

void ExpandItem(HWND treeWnd, HTREEITEM item) {
  SendMessageW(treeWnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

}  // namespace

LPARAM GetTreeItemParam(HWND treeWnd, HTREEITEM item) {
  TVITEMW tvItem{};
  tvItem.mask = TVIF_PARAM;
  tvItem.hItem = item;
  if (SendMessageW(treeWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvItem)) == 0) return -1;
  return tvItem.lParam;
}

HTREEITEM TXmlViewer::AddTreeNode(HTREEITEM parentItem, xml::Node* node) {
  if (FTreeNodeCount >= static_cast<int>(FTreeNodes.size())) {
    FTreeNodes.resize(std::max<std::size_t>(FTreeNodes.size() * 2, 64));
    FTreeItems.resize(FTreeNodes.size());
  }
  const int index = FTreeNodeCount;
  FTreeNodes[index] = node;
  ++FTreeNodeCount;

  const std::u16string caption = GetTreeItemCaption(node, FEncodingInfo.Encoding);

  TVINSERTSTRUCTW insert{};
  insert.hParent = parentItem != nullptr ? parentItem : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = const_cast<wchar_t*>(AsWide(caption));
  insert.item.lParam = index;
  insert.item.cChildren = FirstSignificantChild(node) != nullptr ? 1 : 0;
  const auto item =
      reinterpret_cast<HTREEITEM>(SendMessageW(FTreeWnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  FTreeItems[index] = item;
  return item;
}

void TXmlViewer::EnsureTreeChildren(HTREEITEM item) {
  if (GetNextItem(FTreeWnd, item, TVGN_CHILD) != nullptr) return;
  const LPARAM index = GetTreeItemParam(FTreeWnd, item);
  if (index < 0 || index >= FTreeNodeCount) return;
  AddChildNodes(item, FTreeNodes[index]);
}

void TXmlViewer::AddChildNodes(HTREEITEM item, xml::Node* node) {
  if (GetNextItem(FTreeWnd, item, TVGN_CHILD) != nullptr) return;
  for (xml::Node* child = FirstSignificantChild(node); child != nullptr;
       child = NextSignificantSibling(child)) {
    AddTreeNode(item, child);
  }
}

void TXmlViewer::BuildTree() {
  FTreeNodes.clear();
  FTreeNodes.shrink_to_fit();
  FTreeItems.clear();
  FTreeItems.shrink_to_fit();
  FTreeNodeCount = 0;
  if (!FDoc) return;

  xml::Node* document = FDoc->Root();
  HTREEITEM documentItem = AddTreeNode(nullptr, document);
  AddChildNodes(documentItem, document);
  ExpandItem(FTreeWnd, documentItem);

  HTREEITEM elementItem = GetNextItem(FTreeWnd, documentItem, TVGN_CHILD);
  while (elementItem != nullptr) {
    const LPARAM index = GetTreeItemParam(FTreeWnd, elementItem);
    if (index >= 0 && index < FTreeNodeCount && FTreeNodes[index] != nullptr &&
        FTreeNodes[index]->Type() == xml::NodeType::Element) {
      break;
    }
    elementItem = GetNextItem(FTreeWnd, elementItem, TVGN_NEXT);
  }

  if (elementItem == nullptr) {
    SelectItem(FTreeWnd, documentItem);
    return;
  }
  SelectItem(FTreeWnd, elementItem);
  if (FUnfoldOnLoad) {
    EnsureTreeChildren(elementItem);
    ExpandItem(FTreeWnd, elementItem);
  }
}

xml::Node* TXmlViewer::GetSelectedNode() {
  HTREEITEM item = GetNextItem(FTreeWnd, nullptr, TVGN_CARET);
  if (item == nullptr) return nullptr;
  const LPARAM index = GetTreeItemParam(FTreeWnd, item);
  if (index < 0 || index >= FTreeNodeCount) return nullptr;
  return FTreeNodes[index];
}

HTREEITEM TXmlViewer::FindTreeItemForNode(xml::Node* node) {
  for (HTREEITEM item = GetNextItem(FTreeWnd, nullptr, TVGN_ROOT); item != nullptr;
       item = GetNextItem(FTreeWnd, item, TVGN_NEXTVISIBLE)) {
    const LPARAM index = GetTreeItemParam(FTreeWnd, item);
    if (index >= 0 && index < FTreeNodeCount && FTreeNodes[index] == node) return item;
  }
  return nullptr;
}

HTREEITEM TXmlViewer::FindChildItemForNode(HTREEITEM parentItem, const xml::Node* node) {
  // An item's children are added together, so their entries follow the first child's in
  // FTreeNodes. Searching the entries costs no message per sibling, which matters where the
  // control's every message grows with its number of items, as under Wine.
  const HTREEITEM firstChild = GetNextItem(FTreeWnd, parentItem, TVGN_CHILD);
  if (firstChild == nullptr) return nullptr;
  const LPARAM first = GetTreeItemParam(FTreeWnd, firstChild);
  if (first >= 0 && first < FTreeNodeCount) {
    const auto begin = FTreeNodes.begin() + first;
    const auto end = FTreeNodes.begin() + FTreeNodeCount;
    const auto found = std::find(begin, end, node);
    if (found != end) {
      const HTREEITEM item = FTreeItems[static_cast<std::size_t>(found - FTreeNodes.begin())];
      if (GetNextItem(FTreeWnd, item, TVGN_PARENT) == parentItem) return item;
    }
  }
  // Not where the entries say: ask the control, sibling by sibling.
  for (HTREEITEM child = firstChild; child != nullptr; child = GetNextItem(FTreeWnd, child, TVGN_NEXT)) {
    const LPARAM index = GetTreeItemParam(FTreeWnd, child);
    if (index >= 0 && index < FTreeNodeCount && FTreeNodes[index] == node) return child;
  }
  return nullptr;
}

void TXmlViewer::RevealNode(xml::Node* node) {
  // Every ancestor from the document down is selected, filled and expanded in turn. The walk is a
  // loop over the ancestor chain so that a deeply nested node cannot exhaust the stack, and each
  // level looks for its item among the children of the item just expanded: a node has at most one
  // item, and once its parent's item is expanded that is where it is.
  const std::vector<const xml::Node*> chain = GetRevealChain(node);
  HTREEITEM parentItem = nullptr;
  for (const xml::Node* level : chain) {
    xml::Node* current = const_cast<xml::Node*>(level);
    HTREEITEM item = nullptr;
    if (parentItem == nullptr) {
      item = FindTreeItemForNode(current);
      if (item == nullptr && current->Parent() != nullptr) {
        HTREEITEM found = FindTreeItemForNode(current->Parent());
        if (found != nullptr) {
          EnsureTreeChildren(found);
          ExpandItem(FTreeWnd, found);
          item = FindTreeItemForNode(current);
        }
      }
    } else {
      item = FindChildItemForNode(parentItem, current);
    }
    if (item != nullptr) {
      SelectItem(FTreeWnd, item);
      EnsureTreeChildren(item);
      ExpandItem(FTreeWnd, item);
      SendMessageW(FTreeWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    }
    parentItem = item;
  }
}

void TXmlViewer::SelectCorrespondingItem(int visibleRow) {
  if (visibleRow < 0 || visibleRow >= static_cast<int>(FVisibleRows.size())) return;
  const int modelRow = FVisibleRows[visibleRow];
  if (modelRow < 0 || modelRow >= static_cast<int>(FRowNodes.size())) return;
  {
    FlagGuard ignore(FIgnoreTreeSelChange);
    RevealNode(FRowNodes[modelRow]);
  }
  RebuildTableForSelection();
  SetFocus(FTreeWnd);
}

void TXmlViewer::ShowSameSiblings() {
  xml::Node* node = GetSelectedNode();
  std::optional<std::u16string> name = GetSameSiblingName(node);
  if (!name) return;
  HTREEITEM parentItem = FindTreeItemForNode(node->Parent());
  if (parentItem == nullptr) return;
  // The selection change rebuilds the table for the parent, which consumes the stored name.
  FSameNameFilter = std::move(*name);
  SelectItem(FTreeWnd, parentItem);
}

}  // namespace quorin
