#include "viewer/win/Commands.h"

#include "viewer/win/Viewer.h"

namespace quorin {

void ExecuteViewerCommand(TXmlViewer& viewer, int id) {
  switch (id) {
    case cmdShowSameSiblings:
      viewer.ShowSameSiblings();
      break;
    case cmdFilters:
      // Filter texts already entered stay in effect while the band is hidden.
      viewer.FFilterRowVisible = !viewer.FFilterRowVisible;
      viewer.LayoutPanes();
      break;
    case cmdSelectAll:
      SendMessageW(viewer.FTextWnd, EM_SETSEL, 0, -1);
      break;
    case cmdSelectCorrespondingItem:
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
