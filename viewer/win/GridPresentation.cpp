// How the grid looks: column widths fitted from the header and a sample of rows, the decimal
// alignment data, and the custom draw of cells (zebra rows, selection, current cell, numbers
// lined up on their separator).
#include <string>

#include "plugin/Settings.h"
#include "viewer/core/DecimalAlign.h"
#include "viewer/core/GridFitting.h"
#include "viewer/win/GdiTextMeasurer.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {

namespace {

// Header captions longer than this many UTF-16 units, terminator included, come back cut to fit.
constexpr int kHeaderTextCapacity = 4096;

int HeaderCount(HWND list) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

std::u16string HeaderText(HWND list, int col) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (header == nullptr) return {};
  std::u16string buffer(kHeaderTextCapacity, u'\0');
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = AsWide(buffer.data());
  item.cchTextMax = kHeaderTextCapacity;
  SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&item));
  // The header writes a terminated string into the buffer, so the string is cut back to the text
  // before the first null; a read that writes nothing leaves an empty string.
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  return buffer;
}

// The list's device context with the viewer font selected, restored and released on every path.
class ListDc {
 public:
  // When GetDC fails, no font is selected and get() returns null, which callers check before
  // measuring or drawing.
  ListDc(HWND list, HFONT font) : list_(list), dc_(GetDC(list)) {
    if (dc_ != nullptr && font != nullptr) previous_ = SelectObject(dc_, font);
  }
  ~ListDc() {
    if (dc_ == nullptr) return;
    if (previous_ != nullptr) SelectObject(dc_, previous_);
    ReleaseDC(list_, dc_);
  }
  ListDc(const ListDc&) = delete;
  ListDc& operator=(const ListDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND list_;
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

// Redrawing off for a fitting pass that no table build already holds.
class RedrawLock {
 public:
  // own_ is false when FUpdating is already set, as during a table build; this lock then leaves
  // redraw, FUpdating and the final repaint to whoever set it.
  explicit RedrawLock(TXmlViewer& viewer) : viewer_(viewer), own_(!viewer.FUpdating) {
    if (!own_) return;
    viewer_.FUpdating = true;
    SendMessageW(viewer_.FListWnd, WM_SETREDRAW, FALSE, 0);
  }
  ~RedrawLock() {
    if (!own_) return;
    viewer_.FUpdating = false;
    SendMessageW(viewer_.FListWnd, WM_SETREDRAW, TRUE, 0);
    // A destructor must not throw, and the repaint below still has to run.
    try {
      viewer_.LayoutFilterEdits();
    } catch (...) {
    }
    RedrawWindow(viewer_.FTabWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  RedrawLock(const RedrawLock&) = delete;
  RedrawLock& operator=(const RedrawLock&) = delete;

 private:
  TXmlViewer& viewer_;
  bool own_;
};

// A temporary brush for each fill, deleted at once; a failed CreateSolidBrush leaves the rectangle
// unpainted.
void FillRect(HDC dc, const RECT& rect, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  if (brush == nullptr) return;
  ::FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void DrawText(HDC dc, std::u16string_view text, RECT rect, UINT format) {
  DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &rect, format);
}

}  // namespace

// Refits column widths when resize is true, and always rebuilds the integer part width, fraction
// flag and aligned flag of each column, which DrawGridCell reads. The arrays are reset to the
// header's column count first. With neither resizing nor FDecimalAlign, or with no device context,
// every column reads as not aligned.
void TXmlViewer::AutoSizeColumns(bool resize) {
  if (!IsWindow(FListWnd)) return;
  const int count = HeaderCount(FListWnd);
  FIntPartWidths.assign(static_cast<std::size_t>(count), 0);
  FColHasFraction.assign(static_cast<std::size_t>(count), false);
  FColDecimalAligned.assign(static_cast<std::size_t>(count), false);
  if (!resize && !FDecimalAlign) return;

  ListDc dc(FListWnd, FFont);
  if (dc.get() == nullptr) return;

  TColumnFitSettings settings;
  settings.resize = resize;
  settings.decimalAlign = FDecimalAlign;
  settings.maxSamples = ReadSetting(settings::kMaxColumnSamples);
  settings.maxWidth = ScaleByDpi(ReadSetting(settings::kMaxColumnWidth));
  settings.headerPadding = ScaleByDpi(24);
  settings.cellPadding = ScaleByDpi(16);

  std::vector<std::int32_t> widths(static_cast<std::size_t>(count), 0);
  std::vector<std::u16string> headers(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    widths[i] = static_cast<std::int32_t>(SendMessageW(FListWnd, LVM_GETCOLUMNWIDTH, i, 0));
    // Captions are read only when resizing, and only for columns of nonzero width; hidden columns
    // keep an empty caption.
    if (resize && widths[i] != 0) headers[i] = HeaderText(FListWnd, i);
  }
  GdiTextMeasurer measurer(dc.get());
  TColumnFitResult fit = FitColumns(widths, headers, FCells, FVisibleRows, settings, measurer);
  FIntPartWidths.assign(fit.intPartWidths.begin(), fit.intPartWidths.end());
  FColHasFraction = std::move(fit.hasFraction);
  FColDecimalAligned = std::move(fit.decimalAligned);
  if (!resize) return;
  for (int i = 0; i < count; ++i) {
    // A negative new width leaves that column as it is.
    if (fit.newWidths[i] >= 0) SendMessageW(FListWnd, LVM_SETCOLUMNWIDTH, i, fit.newWidths[i]);
  }
  // The cached lefts and widths no longer match, so GetColumnRect refills them on its next call.
  InvalidateColumnGeometry();
}

// Fits the widths with redrawing off, unless a table build already turned it off, so the list
// repaints once.
void TXmlViewer::AutoSizeColumnsLocked() {
  RedrawLock lock(*this);
  AutoSizeColumns(true);
}

void TXmlViewer::UpdateDecimalAlignment() { AutoSizeColumns(false); }

// PREPAINT asks for item notifications and ITEMPREPAINT for subitem ones; each subitem gets its
// colours. A decimal-aligned number cell is painted here in full and returns CDRF_SKIPDEFAULT.
// Every other cell returns CDRF_DODEFAULT, and the list view draws it in the colours set.
LRESULT TXmlViewer::DrawGridCell(NMLVCUSTOMDRAW* draw) {
  if (draw == nullptr) return CDRF_DODEFAULT;
  NMCUSTOMDRAW& nm = draw->nmcd;
  if (nm.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  const int item = static_cast<int>(nm.dwItemSpec);
  const bool selected =
      (SendMessageW(FListWnd, LVM_GETITEMSTATE, nm.dwItemSpec, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  if (nm.dwDrawStage == CDDS_ITEMPREPAINT) {
    // The list view would paint its own highlight over the cells' colours.
    if (selected) nm.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
    return CDRF_NOTIFYSUBITEMDRAW;
  }
  if (nm.dwDrawStage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) return CDRF_DODEFAULT;

  const int col = draw->iSubItem;
  // The current cell stands out only inside a selected row; unselected rows alternate, odd items
  // taking FBackColor2.
  if (selected) {
    draw->clrText = FSelectionTextColor;
    draw->clrTextBk = (item == FCurRow && col == FCurCol) ? FCurrentCellBackColor : FSelectionBackColor;
  } else {
    draw->clrText = FTextColor;
    draw->clrTextBk = (item % 2 != 0) ? FBackColor2 : FBackColor;
  }

  if (!FDecimalAlign || col < 0 || col >= static_cast<int>(FIntPartWidths.size()) ||
      col >= static_cast<int>(FColDecimalAligned.size()) || !FColDecimalAligned[col]) {
    return CDRF_DODEFAULT;
  }
  // The list item is a position in the shown rows; FVisibleRows maps it to its row in FCells.
  if (item < 0 || item >= static_cast<int>(FVisibleRows.size())) return CDRF_DODEFAULT;
  const int row = FVisibleRows[item];
  if (row < 0 || row >= static_cast<int>(FCells.size()) || col >= static_cast<int>(FCells[row].size())) {
    return CDRF_DODEFAULT;
  }
  const std::u16string& text = FCells[row][col];
  std::u16string intPart, fracPart;
  char16_t sep = 0;
  const int kind = SplitDecimalNumber(text, intPart, fracPart, sep);
  if (kind == 0) return CDRF_DODEFAULT;

  RECT cell{};
  // The cached column rectangle gives the horizontal extent and the notification the row's top and
  // bottom; without a column rectangle the notification's is used whole.
  if (!GetColumnRect(col, cell)) cell = nm.rc;
  cell.top = nm.rc.top;
  cell.bottom = nm.rc.bottom;
  const HDC dc = nm.hdc;
  FillRect(dc, cell, draw->clrTextBk);

  const int saved = SaveDC(dc);
  // The one-pixel inset keeps the text off the edge pixels where the grid lines are drawn below.
  IntersectClipRect(dc, cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1);
  const HGDIOBJ oldFont = FFont.get() != nullptr ? SelectObject(dc, FFont) : nullptr;
  const COLORREF oldColor = SetTextColor(dc, draw->clrText);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const int margin = ScaleByDpi(6);
  const int intWidth = FIntPartWidths[col];
  // Kind 1 draws the stored text whole, right-aligned at the anchor DecimalAnchorRight gives for
  // the column's integer width and fraction flag.
  if (kind == 1) {
    const bool hasFraction = col < static_cast<int>(FColHasFraction.size()) && FColHasFraction[col];
    RECT r{cell.left + margin, cell.top,
           DecimalAnchorRight(cell.left, cell.right, margin, hasFraction, intWidth), cell.bottom};
    // The text as stored, blanks included.
    DrawText(dc, text, r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_END_ELLIPSIS);
  } else {
    // The separator sits at a fixed x for the column. With cell.left 100, margin 6 and an integer
    // width of 40, the integer part ends at 146 and the separator starts there, so separators line
    // up from row to row.
    const int x = cell.left + margin + intWidth;
    DrawText(dc, intPart, RECT{cell.left + margin, cell.top, x, cell.bottom},
             DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    const std::u16string fraction = std::u16string(1, sep) + fracPart;
    DrawText(dc, fraction, RECT{x, cell.top, cell.right - margin, cell.bottom},
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  }
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  RestoreDC(dc, saved);

  // The fill painted over the grid lines and the default drawing is skipped, so the right and
  // bottom lines are drawn again.
  if ((SendMessageW(FListWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_GRIDLINES) != 0) {
    const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    if (pen != nullptr) {
      const HGDIOBJ oldPen = SelectObject(dc, pen);
      MoveToEx(dc, cell.right - 1, cell.top, nullptr);
      LineTo(dc, cell.right - 1, cell.bottom);
      MoveToEx(dc, cell.left, cell.bottom - 1, nullptr);
      LineTo(dc, cell.right, cell.bottom - 1);
      SelectObject(dc, oldPen);
      DeleteObject(pen);
    }
  }
  return CDRF_SKIPDEFAULT;
}

}  // namespace quorin
