/*
 * Turns a context-menu command id into one viewer call; the Format and Filters toggles flip a
 * viewer flag and then redraw what it affects, and the theme commands pass the mode numbers that
 * AppendCommonTail checks against FThemeMode (2 follows the host, 0 light, 1 dark).
 */
#include "viewer/win/Commands.h"

#include "viewer/win/Viewer.h"

namespace quorin {

void ExecuteViewerCommand(TXmlViewer& viewer, int id) {
  switch (id) {
    case cmdCopyCell:
      viewer.CopyCell();
      break;
    case cmdCopyRows:
      viewer.CopyRows();
      break;
    case cmdCopyXPath:
      viewer.CopyXPath();
      break;
    case cmdFormat:
      // The flag is flipped before the text is shown again, so the Text pane is rebuilt in the new
      // format for the tree's selected node.
      viewer.FFormatText = !viewer.FFormatText;
      viewer.ShowSourceText(viewer.GetSelectedNode());
      break;
    case cmdLocate:
      viewer.LocateInTree();
      break;
    case cmdCopyColumn:
      viewer.CopyColumn();
      break;
    case cmdHideColumn:
      viewer.HideColumn(viewer.FCurCol);
      break;
    case cmdShowAllColumns:
      viewer.ShowAllColumns();
      break;
    case cmdShowSameSiblings:
      viewer.ShowSameSiblings();
      break;
    case cmdFilters:
      // Filter texts already entered stay in effect while the band is hidden.
      viewer.FFilterRowVisible = !viewer.FFilterRowVisible;
      viewer.LayoutPanes();
      break;
    case cmdEditMode:
      viewer.ToggleEditMode();
      break;
    case cmdSave:
      viewer.SaveFile();
      break;
    case cmdDeleteRow:
      viewer.DeleteRow();
      break;
    case cmdDeleteColumn:
      viewer.DeleteColumn();
      break;
    case cmdInsertRowBelow:
      viewer.InsertRowBelow();
      break;
    case cmdSelectAll:
      SendMessageW(viewer.FTextWnd, EM_SETSEL, 0, -1);
      break;
    case cmdSelectCorrespondingItem:
      // FCurRow, which the grid menu's hit test sets to the clicked list item, picks the row.
      viewer.SelectCorrespondingItem(viewer.FCurRow);
      break;
    case cmdThemeFollowHost:
      viewer.SetThemeMode(2);
      break;
    case cmdThemeLight:
      viewer.SetThemeMode(0);
      break;
    case cmdThemeDark:
      viewer.SetThemeMode(1);
      break;
    default:
      break;
  }
}

}  // namespace quorin
