// The filter band: one edit per column over its column, created when the column first comes into
// view; typing restarts a 150 ms timer, and applying the filters rebuilds the visible rows.
#include <algorithm>
#include <string>

#include "plugin/Settings.h"
#include "viewer/core/FilterMatch.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {

namespace {

// GetWindowTextW copies at most one less than this, so EditText returns at most 4095 characters of
// a filter.
constexpr int kFilterTextCapacity = 4096;
constexpr UINT kFilterDelayMs = 150;

int HeaderCount(HWND list) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// An edit that is gone reads as empty; the buffer is cut at the first terminator.
std::u16string EditText(HWND edit) {
  if (!IsWindow(edit)) return {};
  std::u16string buffer(kFilterTextCapacity, u'\0');
  GetWindowTextW(edit, AsWide(buffer.data()), kFilterTextCapacity);
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  return buffer;
}

bool IsSameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Drops every filter: the edits are destroyed and the four per-column vectors are refilled for the
// current header count, with empty texts, zero rects and nothing shown; the visible range is
// forgotten, so the next layout places everything from scratch.
void TXmlViewer::ResetFilters() {
  for (HWND edit : FFilterEdits) {
    if (edit != nullptr && IsWindow(edit)) DestroyWindow(edit);
  }
  const auto count = static_cast<std::size_t>(FListWnd != nullptr ? HeaderCount(FListWnd) : 0);
  FFilterEdits.assign(count, nullptr);
  FFilterTexts.assign(count, std::u16string());
  FFilterRects.assign(count, RECT{0, 0, 0, 0});
  FFilterShown.assign(count, false);
  FFirstFilterCol = -1;
  FLastFilterCol = -1;
  if (!FUpdating) LayoutFilterEdits();
}

// Edits are made on first need and kept; each control's id is kFilterEditIdBase plus the column,
// and its parent is the tab control, not the list.
HWND TXmlViewer::GetFilterEdit(int col) {
  if (col < 0 || col >= static_cast<int>(FFilterEdits.size())) return nullptr;
  if (FFilterEdits[col] != nullptr && IsWindow(FFilterEdits[col])) return FFilterEdits[col];
  const int align = ReadSetting(settings::kFilterAlign);
  // A setting below 0 aligns left, 0 centres, and above 0 aligns right.
  const DWORD alignStyle = align < 0 ? ES_LEFT : (align == 0 ? ES_CENTER : ES_RIGHT);
  const HWND edit = CreateWindowExW(0, L"EDIT", nullptr, WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | alignStyle,
                                    0, 0, ScaleByDpi(10), GetFilterRowHeight(), FTabWnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFilterEditIdBase + col)),
                                    ViewerModuleInstance(), nullptr);
  if (edit == nullptr) return nullptr;
  FFilterEdits[col] = edit;
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FilterEditWndProc)));
  // All filter edits share the EDIT class, so the first one's procedure serves them all.
  if (FOldFilterEditProc == nullptr) FOldFilterEditProc = previous;
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.get()), FALSE);
  SetDarkWindowTheme(edit, FDarkActive && FHostDarkNative);
  // Setting the text sends EN_CHANGE at once; that one is not the user's typing.
  FSettingFilterText = true;
  try {
    SetWindowTextW(edit, AsWide(FFilterTexts[col]));
  } catch (...) {
    FSettingFilterText = false;
    throw;
  }
  FSettingFilterText = false;
  return edit;
}

// Text set by SetWindowTextW in GetFilterEdit is skipped; typed text is stored at once and the
// filter waits for the timer, so a burst of keys leads to one pass 150 ms after the last.
void TXmlViewer::FilterEditChanged(int col) {
  if (FSettingFilterText || col < 0 || col >= static_cast<int>(FFilterTexts.size())) return;
  const HWND edit = col < static_cast<int>(FFilterEdits.size()) ? FFilterEdits[col] : nullptr;
  FFilterTexts[col] = EditText(edit);
  StartFilterTimer();
}

void TXmlViewer::StartFilterTimer() {
  KillTimer(FMainWnd, kFilterTimerId);
  SetTimer(FMainWnd, kFilterTimerId, kFilterDelayMs, nullptr);
}

// The band exists only while the list is a window, the band is switched on and tab 0 is selected.
// It spans the list's client width in tab coordinates and ends at the list's top: with the list
// top at 60, a row height of 20 and a gap of 2, it runs from 38 to 60.
bool TXmlViewer::GetFilterBandRect(RECT& band) {
  band = RECT{0, 0, 0, 0};
  if (!IsWindow(FListWnd) || !FFilterRowVisible || SendMessageW(FTabWnd, TCM_GETCURSEL, 0, 0) != 0) return false;
  RECT list{};
  GetClientRect(FListWnd, &list);
  MapWindowPoints(FListWnd, FTabWnd, reinterpret_cast<POINT*>(&list), 2);
  band = RECT{list.left, list.top - GetFilterRowHeight() - GetFilterRowGap(), list.right, list.top};
  return true;
}

// Places the edits of the columns that meet the list: the band strip is filled with FFilterBrush,
// the range first..last of such columns is found, edits of the previous range that fall outside it
// are hidden, and each column in the range has its edit moved in one deferred batch.
void TXmlViewer::LayoutFilterEdits() {
  if (!IsWindow(FListWnd)) return;
  const int count = HeaderCount(FListWnd);
  if (FFilterRects.size() != FFilterEdits.size()) FFilterRects.resize(FFilterEdits.size(), RECT{0, 0, 0, 0});
  if (FFilterShown.size() != FFilterEdits.size()) FFilterShown.resize(FFilterEdits.size(), false);
  const int edits = static_cast<int>(FFilterEdits.size());
  RECT strip{};
  const bool band = GetFilterBandRect(strip);

  RECT list{};
  GetClientRect(FListWnd, &list);
  MapWindowPoints(FListWnd, FTabWnd, reinterpret_cast<POINT*>(&list), 2);
  const int height = GetFilterRowHeight();
  const int top = list.top - height - GetFilterRowGap();
  if (band) {
    const HDC dc = GetDC(FTabWnd);
    if (dc != nullptr) {
      FillRect(dc, &strip, FFilterBrush);
      ReleaseDC(FTabWnd, dc);
    }
  }
  const int gap = std::max(ScaleByDpi(1), 1);

  int first = -1, last = -1;
  RECT r{};
  for (int i = 0; i < count; ++i) {
    if (GetColumnRectInTab(i, list, r)) {
      if (first < 0) first = i;
      last = i;
    } else if (first >= 0 && r.right > r.left && r.left >= list.right) {
      break;  // columns lie left to right: the rest start beyond the list
    }
  }
  auto hide = [this](int col) {
    if (col < 0 || col >= static_cast<int>(FFilterEdits.size())) return;
    if (FFilterShown[col] && IsWindow(FFilterEdits[col])) {
      SetWindowPos(FFilterEdits[col], nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    FFilterShown[col] = false;
  };
  if (FFirstFilterCol >= 0 && FFirstFilterCol <= FLastFilterCol) {
    for (int i = FFirstFilterCol; i <= FLastFilterCol; ++i) {
      if (i < first || i > last) hide(i);
    }
  }
  FFirstFilterCol = first;
  FLastFilterCol = last;
  if (first < 0) return;

  HDWP batch = BeginDeferWindowPos(last - first + 1);
  for (int i = first; i <= last && i < edits; ++i) {
    if (GetColumnRectInTab(i, list, r)) {
      r.left = std::max(r.left, list.left);
      r.right = std::min(r.right, list.right);
    } else {
      r.left = r.right = list.left;  // a hidden column inside the range
    }
    int width = std::max<int>(r.right - r.left, 0);
    // A column 100 wide gives a 99-wide edit with a gap of 1.
    if (width > gap) width -= gap;  // one scaled pixel between neighbouring edits
    const RECT placed{r.left, top, r.left + width, top + height};
    // An edit is created only when it would be shown; a hidden band or a zero-width column keeps
    // whatever edit exists, or none.
    const bool show = band && width > 0;
    HWND edit = nullptr;
    if (show) {
      edit = GetFilterEdit(i);
      if (edit == nullptr) continue;  // tried again at the next layout
    } else {
      edit = FFilterEdits[i];
    }
    // An edit already in place and in the right state is not moved again, so a relayout without
    // change touches no window.
    if (show == FFilterShown[i] && IsSameRect(FFilterRects[i], placed)) continue;
    const UINT flags = (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOACTIVATE | SWP_NOZORDER;
    if (edit != nullptr && IsWindow(edit)) {
      if (batch != nullptr) {
        // DeferWindowPos gives back the batch to use next; when it fails it returns null, and the
        // remaining edits move one at a time.
        batch = DeferWindowPos(batch, edit, nullptr, placed.left, placed.top, placed.right - placed.left,
                               placed.bottom - placed.top, flags);
      } else {
        SetWindowPos(edit, nullptr, placed.left, placed.top, placed.right - placed.left,
                     placed.bottom - placed.top, flags);
      }
    }
    FFilterRects[i] = placed;
    FFilterShown[i] = show;
  }
  if (batch != nullptr) EndDeferWindowPos(batch);
}

void TXmlViewer::ApplyFilter() {
  // The pending delayed pass is dropped first: committing a cell value may apply the filters itself.
  KillTimer(FMainWnd, kFilterTimerId);
  // The open editor is committed first so that its value is in FCells before rows are matched; a
  // commit that applies the filters itself runs this function nested, and the outer pass then sees
  // the same texts.
  EndCellEdit(true);
  FLastSearchText.clear();
  std::vector<std::u16string> filters(FFilterEdits.size());
  for (std::size_t i = 0; i < FFilterEdits.size(); ++i) {
    // Stored texts are used; an edit is read only for a column beyond FFilterTexts.
    filters[i] = i < FFilterTexts.size() ? FFilterTexts[i] : EditText(FFilterEdits[i]);
  }
  const bool caseSensitive = ReadSetting(settings::kFilterCaseSensitive) != 0;
  FVisibleRows = FilterRows(FCells, filters, caseSensitive);
  SortRows();
  // The list's item count follows FVisibleRows, whose positions map list items to model rows.
  SendMessageW(FListWnd, LVM_SETITEMCOUNT, FVisibleRows.size(), 0);
  InvalidateRect(FListWnd, nullptr, TRUE);
  AutoSizeColumnsLocked();
  UpdateStatusBar();
}

}  // namespace quorin
