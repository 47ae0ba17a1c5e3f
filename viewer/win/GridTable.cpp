// Building the grid's table for a node: the list view's columns and the table model, the choice
// of view, the flat level and its menu on status part 2.
#include <utility>

#include "viewer/core/FlatTable.h"
#include "viewer/core/TableBuild.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {

namespace {

constexpr int kColumnWidth = 100;  // at 96 DPI; the filter pass fits the columns afterwards

HWND ListHeader(HWND list) {
  return list != nullptr ? reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)) : nullptr;
}

int HeaderCount(HWND list) {
  const HWND header = ListHeader(list);
  return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// One left-aligned column with a caption and a width.
void InsertListColumn(HWND list, int index, const std::u16string& caption, int width) {
  std::u16string text = caption;
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH | LVCF_TEXT;
  column.cx = width;
  column.pszText = AsWide(text.data());
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

// The model's columns go into the list view; its arrays and mode into the viewer's fields.
void InstallModel(TXmlViewer& viewer, TTableModel&& model) {
  for (std::size_t i = 0; i < model.columns.size(); ++i) {
    InsertListColumn(viewer.FListWnd, static_cast<int>(i), model.columns[i],
                     viewer.ScaleByDpi(kColumnWidth));
  }
  viewer.FCells = std::move(model.cells);
  viewer.FCellRefs = std::move(model.cellRefs);
  viewer.FRowNodes = std::move(model.rowNodes);
  viewer.FViewMode = std::move(model.viewMode);
  viewer.FFlatActive = model.flatActive;
}

// Ends a build however it ends: redrawing back on, the filter edits placed, one repaint.
class BuildGuard {
 public:
  explicit BuildGuard(TXmlViewer& viewer) : viewer_(viewer) {
    viewer_.FUpdating = true;
    SendMessageW(viewer_.FListWnd, WM_SETREDRAW, FALSE, 0);
  }
  ~BuildGuard() {
    viewer_.FUpdating = false;
    SendMessageW(viewer_.FListWnd, WM_SETREDRAW, TRUE, 0);
    try {
      viewer_.LayoutFilterEdits();
    } catch (...) {
      // The repaint below still happens; the next layout places the edits.
    }
    RedrawWindow(viewer_.FTabWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  BuildGuard(const BuildGuard&) = delete;
  BuildGuard& operator=(const BuildGuard&) = delete;

 private:
  TXmlViewer& viewer_;
};

}  // namespace

bool TXmlViewer::BuildFlatTable(xml::Node* node, int level) {
  std::optional<TTableModel> model = BuildFlatTableModel(node, level, FSameNameFilter);
  if (!model) return false;
  InstallModel(*this, std::move(*model));
  return true;
}

void TXmlViewer::BuildTable(xml::Node* node) {
  BuildGuard guard(*this);
  SendMessageW(FListWnd, LVM_SETITEMCOUNT, 0, 0);
  for (int count = HeaderCount(FListWnd); count > 0; --count) {
    if (!SendMessageW(FListWnd, LVM_DELETECOLUMN, 0, 0)) break;
  }
  InvalidateColumnGeometry();
  FCells.clear();
  FCellRefs.clear();
  FRowNodes.clear();
  FVisibleRows.clear();
  FSortColumn = -1;
  FSortDescending = false;
  FFlatActive = false;
  if (node == nullptr) return;

  if (FFlatViewLevel < 1 || !BuildFlatTable(node, FFlatViewLevel)) {
    InstallModel(*this, BuildPlainTableModel(node, FSameNameFilter));
  }
  ResetFilters();
  ApplyFilter();
  FSameNameFilter.clear();
}

void TXmlViewer::RebuildTableForSelection() {
  BuildTable(GetSelectedNode());
  // The Text tab fills itself again when it is next shown, at once when it is shown now.
  FTextStale = true;
  if (FTextWnd != nullptr && IsWindowVisible(FTextWnd)) ShowSourceText(GetSelectedNode());
  UpdateStatusBar();
}

void TXmlViewer::SetFlatViewLevel(int level) {
  if (level < 0) level = 0;
  if (level > 2) level = 2;
  // Choosing the level in force rebuilds nothing, so an open cell edit stays open.
  if (level == FFlatViewLevel) return;
  EndCellEdit(true);
  FFlatViewLevel = level;
  BuildTable(GetSelectedNode());
  UpdateStatusBar();
}

void TXmlViewer::ShowFlatLevelMenu() {
  if (FFlatLevelMenu.get() == nullptr) return;
  SetMenuCheck(FFlatLevelMenu, cmdFlatLevel0, FFlatViewLevel == 0);
  SetMenuCheck(FFlatLevelMenu, cmdFlatLevel1, FFlatViewLevel == 1);
  SetMenuCheck(FFlatLevelMenu, cmdFlatLevel2, FFlatViewLevel == 2);
  RECT part{};
  SendMessageW(FStatusWnd, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&part));
  POINT corner{part.left, part.top};
  ClientToScreen(FStatusWnd, &corner);
  // The menu opens upwards from the part's top-left corner and hands the choice back.
  const int chosen = static_cast<int>(TrackPopupMenu(FFlatLevelMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_BOTTOMALIGN,
                                                     corner.x, corner.y, 0, FMainWnd, nullptr));
  if (chosen != 0) SetFlatViewLevel(chosen - cmdFlatLevel0);
}

}  // namespace quorin
