// The viewer's two fonts and the reactions to a DPI change and a zoom step.
#include "plugin/Settings.h"
#include "viewer/core/Scaling.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {

namespace {

HFONT CreateViewerFont(int height, int weight, const std::u16string& face) {
  return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                     AsWide(face));
}

void SetWindowFont(HWND wnd, HFONT font) {
  if (wnd != nullptr) SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// After a DPI change or a zoom step: new fonts everywhere and every size measured again. An editor
// holding a refused value stays open through the layout's commit, so it is moved over its cell.
void RescaleViewer(TXmlViewer& viewer) {
  viewer.CreateFonts();
  viewer.ApplyFonts();
  viewer.LayoutStatusParts();
  viewer.AutoSizeColumnsLocked();
  viewer.LayoutPanes();
  viewer.FitCellEditor();
}

}  // namespace

void TXmlViewer::CreateFonts() {
  const std::u16string face = ReadSetting(settings::kFont);
  FFont.reset();
  FBoldFont.reset();
  // A failed creation leaves the handle 0, which WM_SETFONT takes as the system font.
  FFont.reset(CreateViewerFont(GetFontPixelHeight(), FW_NORMAL, face));
  FBoldFont.reset(CreateViewerFont(GetFontPixelHeight(), FW_BOLD, face));
}

void TXmlViewer::ApplyFonts() {
  for (HWND wnd : {FTreeWnd, FListWnd, FTextWnd, FTabWnd, FStatusWnd}) SetWindowFont(wnd, FFont);
  for (HWND edit : FFilterEdits) {
    if (edit != nullptr && IsWindow(edit)) SetWindowFont(edit, FFont);
  }
  if (FListWnd != nullptr) {
    SetWindowFont(reinterpret_cast<HWND>(SendMessageW(FListWnd, LVM_GETHEADER, 0, 0)), FBoldFont);
  }
  // An open editor must not keep the font that CreateFonts has just deleted.
  if (FCellEditWnd != nullptr && IsWindow(FCellEditWnd)) SetWindowFont(FCellEditWnd, FFont);
}

void TXmlViewer::ChangeDpi(int newDpi) {
  if (newDpi <= 0) newDpi = 96;
  if (newDpi == FDpi) return;
  FSplitterX = RescaleSplitterForDpi(FSplitterX, newDpi, FDpi);
  FDpi = newDpi;
  RescaleViewer(*this);
}

void TXmlViewer::SetFontSize(int newSize) {
  if (!IsFontSizeAccepted(newSize, FFontSize)) return;
  FSplitterX = RescaleSplitterForFont(FSplitterX, newSize, FFontSize);
  FFontSize = newSize;
  RescaleViewer(*this);
}

}  // namespace quorin
