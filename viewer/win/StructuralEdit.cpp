// Structural edits of edit mode: insert an emptied copy of a row, delete a row, delete a column.
// Each changes the source text and the DOM in step, then rebuilds the tree and the table.
#include <string>

#include "viewer/core/DeletionSet.h"
#include "viewer/core/EditDocument.h"
#include "viewer/core/EditRules.h"
#include "viewer/win/FlagGuard.h"
#include "viewer/win/UserFeedback.h"
#include "viewer/win/ListItems.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {

namespace {

constexpr UINT kConfirmFlags = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;  // No is the default
constexpr UINT kSelectedFocused = LVIS_SELECTED | LVIS_FOCUSED;

HWND ListHeader(HWND list) {
  return list != nullptr ? reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)) : nullptr;
}

int HeaderCount(HWND list) {
  const HWND header = ListHeader(list);
  return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// The row node of the first selected list item; false when there is none or it lies outside the
// model.
bool FirstSelectedRowNode(const TXmlViewer& viewer, xml::Node*& node) {
  node = nullptr;
  const int item = static_cast<int>(SendMessageW(viewer.FListWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                 MAKELPARAM(LVNI_SELECTED, 0)));
  if (item < 0 || item >= static_cast<int>(viewer.FVisibleRows.size())) return false;
  const int modelRow = viewer.FVisibleRows[item];
  if (modelRow < 0 || modelRow >= static_cast<int>(viewer.FRowNodes.size())) return false;
  node = viewer.FRowNodes[modelRow];
  return true;
}

// An open editor is committed first; a refused value, or edit mode off, stops the command.
bool ReadyForStructuralEdit(TXmlViewer& viewer) {
  viewer.EndCellEdit(true);
  if (viewer.FCellEditWnd != nullptr && IsWindow(viewer.FCellEditWnd)) return false;
  return viewer.FEditMode;
}

void Refuse(TXmlViewer& viewer, UINT beep, std::u16string_view word) {
  MessageBeepHook(beep);
  viewer.SetEditStatus(std::u16string(word));
}

bool Confirmed(const TXmlViewer& viewer, const std::u16string& question) {
  return ShowMessageBox(viewer.FMainWnd, question, kConfirmFlags) == IDYES;
}

// After a successful change, which has already rewritten FSource and the DOM: the spans are
// stale, and the tree and the table are built again with `reveal` selected.
void FinishStructuralEdit(TXmlViewer& viewer, xml::Node* reveal) {
  viewer.FModified = true;
  viewer.FSpansValid = false;
  viewer.FSyntaxSpans.clear();
  viewer.FNodeSpans.clear();
  viewer.FTextStale = true;
  {
    FlagGuard ignore(viewer.FIgnoreTreeSelChange);
    SendMessageW(viewer.FTreeWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    viewer.BuildTree();
    viewer.RevealNode(reveal);
  }
  viewer.RebuildTableForSelection();
}

void SelectInsertedRow(TXmlViewer& viewer, const xml::Node* clone, int column) {
  for (std::size_t i = 0; i < viewer.FVisibleRows.size(); ++i) {
    const int modelRow = viewer.FVisibleRows[i];
    if (modelRow < 0 || modelRow >= static_cast<int>(viewer.FRowNodes.size())) continue;
    if (viewer.FRowNodes[modelRow] != clone) continue;
    const int item = static_cast<int>(i);
    viewer.FCurRow = item;
    const int count = HeaderCount(viewer.FListWnd);
    if (column >= count) column = count - 1;
    viewer.FCurCol = column < 0 ? 0 : column;
    SetListItemState(viewer.FListWnd, -1, 0, kSelectedFocused);
    SetListItemState(viewer.FListWnd, item, kSelectedFocused, kSelectedFocused);
    viewer.EnsureCellVisible();
    viewer.UpdateCellStatus();
    return;
  }
}

}  // namespace

void TXmlViewer::InsertRowBelow() {
  if (!ReadyForStructuralEdit(*this)) return;
  xml::Node* node = nullptr;
  if (!FirstSelectedRowNode(*this, node)) return;
  if (node == nullptr || node->Type() != xml::NodeType::Element || node->Parent() == nullptr) {
    Refuse(*this, MB_ICONWARNING, kStatusReadOnly);
    return;
  }
  xml::Node* parent = node->Parent();
  if (parent->Type() == xml::NodeType::Document) {
    Refuse(*this, MB_ICONERROR, kStatusInsertFailed);  // a document holds one element
    return;
  }

  EnsureSourceSpans();
  xml::Node* clone = nullptr;
  if (InsertRowCopyInStep(FSource, FNodeSpans, node, clone) != TInsertOutcome::Inserted) {
    Refuse(*this, MB_ICONERROR, kStatusInsertFailed);
    return;
  }
  const int column = FCurCol;
  FinishStructuralEdit(*this, parent);
  SelectInsertedRow(*this, clone, column);
  SetEditStatus(u"");
}

void TXmlViewer::DeleteRow() {
  if (!ReadyForStructuralEdit(*this)) return;
  xml::Node* node = nullptr;
  if (!FirstSelectedRowNode(*this, node)) return;
  if (node == nullptr || node->Type() == xml::NodeType::Document) return;
  xml::Node* parent = RowDeletionParent(node);
  if (parent == nullptr) return;
  if (!Confirmed(*this, DeleteRowQuestionText(node))) return;

  EnsureSourceSpans();
  if (!DeleteNodeInStep(FSource, FNodeSpans, node)) {
    Refuse(*this, MB_ICONERROR, kStatusDeleteFailed);
    return;
  }
  FinishStructuralEdit(*this, parent);
  SetEditStatus(u"");
}

void TXmlViewer::DeleteColumn() {
  if (!ReadyForStructuralEdit(*this)) return;
  const int col = FCurCol;
  if (col < 0 || col >= HeaderCount(FListWnd)) return;
  std::u16string header;
  GetHeaderText(col, header);

  // Every model row counts, also those the filters hide.
  TDeletionSet targets;
  for (std::size_t r = 0; r < FCells.size() && r < FCellRefs.size(); ++r) {
    if (col < static_cast<int>(FCellRefs[r].size())) targets.AddUniqueAncestor(ResolveCellTarget(FCellRefs[r][col], header));
  }
  if (targets.Count() == 0) {
    Refuse(*this, MB_ICONWARNING, kStatusNothingToDelete);
    return;
  }
  if (!Confirmed(*this, DeleteColumnQuestionText(header, static_cast<int>(targets.Count())))) return;

  EnsureSourceSpans();
  xml::Node* selected = GetSelectedNode();  // before the DOM changes
  if (!DeleteNodesInStep(FSource, FNodeSpans, targets.Members())) {
    Refuse(*this, MB_ICONERROR, kStatusDeleteFailed);
    return;
  }
  xml::Node* document = FDoc->Root();
  // The selected node may have gone with the column; then the document is shown.
  const bool stillThere = selected != nullptr && IsAncestorOrSelf(document, selected);
  FinishStructuralEdit(*this, stillThere ? selected : document);
  SetEditStatus(u"");
}

void TXmlViewer::GetHeaderText(int col, std::u16string& text) {
  text.clear();
  const HWND header = ListHeader(FListWnd);
  if (header == nullptr || col < 0 || col >= HeaderCount(FListWnd)) return;
  std::u16string buffer(4096, u'\0');
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = AsWide(buffer.data());
  item.cchTextMax = static_cast<int>(buffer.size());
  if (!SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&item))) return;
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  text = std::move(buffer);
}

xml::Node* TXmlViewer::ResolveCellTarget(const TXmlCellRef& ref, const std::u16string& headerText) {
  return quorin::ResolveCellTarget(ref, headerText, FFlatActive);
}

}  // namespace quorin
