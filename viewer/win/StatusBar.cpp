// The six status parts: 0 encoding, 1 view mode, 2 FLAT level, 3 rows, 4 current cell, 5 edit
// status (written only through SetEditStatus). Part widths follow the texts and the font.
#include <array>
#include <string>

#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {

namespace {

std::u16string Decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string FlatLevelText(int level, bool withStar) {
  return u" Flat: " + Decimal(level) + (withStar ? u"*" : u"");
}

std::u16string CellText(int row, int col) {
  std::u16string text = u" ";
  text += Decimal(row + 1);
  text += u':';
  text += Decimal(col + 1);
  return text;
}

void SetPartText(HWND statusWnd, int part, const std::u16string& text) {
  if (statusWnd != nullptr) SendMessageW(statusWnd, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(AsWide(text)));
}

std::u16string PartText(HWND statusWnd, int part) {
  // Texts set here stay far below the painting buffer's 1024 units; the length is asked first
  // all the same so that nothing longer can overrun.
  if (statusWnd == nullptr) return {};
  const int length = LOWORD(SendMessageW(statusWnd, SB_GETTEXTLENGTHW, part, 0));
  std::u16string text(length, u'\0');
  if (length > 0) SendMessageW(statusWnd, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
  return text;
}

int HeaderItemCount(HWND listWnd) {
  if (listWnd == nullptr) return 0;
  const HWND header = reinterpret_cast<HWND>(SendMessageW(listWnd, LVM_GETHEADER, 0, 0));
  if (header == nullptr) return 0;
  return static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

}  // namespace

void TXmlViewer::UpdateStatusBar() {
  SetPartText(FStatusWnd, 0, u" " + FEncodingInfo.Encoding);
  SetPartText(FStatusWnd, 1, u" " + FViewMode);
  SetPartText(FStatusWnd, 2, FlatLevelText(FFlatViewLevel, FFlatActive));
  SetPartText(FStatusWnd, 3,
              u" Rows: " + Decimal(static_cast<int>(FVisibleRows.size())) + u"/" +
                  Decimal(static_cast<int>(FCells.size())));
  SetEditStatus(u"");  // the edit state replaces any outcome word
  UpdateCellStatus();
  LayoutStatusParts();
}

void TXmlViewer::UpdateCellStatus() {
  const bool hasCell = FCurRow >= 0 && FCurRow < static_cast<int>(FVisibleRows.size()) && FCurCol >= 0 &&
                       FCurCol < HeaderItemCount(FListWnd);
  SetPartText(FStatusWnd, 4, hasCell ? CellText(FCurRow, FCurCol) : std::u16string());
  LayoutStatusParts();
}

void TXmlViewer::LayoutStatusParts() {
  // Parts 0, 1 and 3 are measured as shown; part 2 always with the star and part 4 as " 999:99"
  // without a current cell, so that these parts do not jump when those change.
  const std::u16string cellMeasure =
      FCurRow >= 0 && FCurCol >= 0 ? CellText(FCurRow, FCurCol) : std::u16string(u" 999:99");
  const std::array<std::u16string, 5> measured{
      PartText(FStatusWnd, 0),
      PartText(FStatusWnd, 1),
      FlatLevelText(FFlatViewLevel, true),
      PartText(FStatusWnd, 3),
      cellMeasure,
  };
  static constexpr std::array<int, 5> kMinimumWidths{70, 65, 75, 200, 65};

  std::array<int, 6> edges{};
  int right = 0;
  for (size_t part = 0; part < measured.size(); ++part) {
    right += GetStatusPartWidth(measured[part], kMinimumWidths[part]);
    edges[part] = right;
  }
  edges[5] = -1;  // the last part runs to the right end

  if (FStatusWnd == nullptr || !IsWindow(FStatusWnd)) return;
  SendMessageW(FStatusWnd, SB_SETMINHEIGHT, GetStatusBarHeight(), 0);
  SendMessageW(FStatusWnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  SendMessageW(FStatusWnd, WM_SIZE, 0, 0);
}

}  // namespace quorin
