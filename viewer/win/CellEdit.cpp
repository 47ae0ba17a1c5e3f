// Edit mode's cell editor: opening it over a cell, committing or discarding its text, writing one
// value into the source text and the DOM, and the edit-state words of the last status part.
#include <string>

#include "viewer/core/EditDocument.h"
#include "viewer/core/EditRules.h"
#include "viewer/win/UserFeedback.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin {

namespace {

constexpr DWORD kCellEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
constexpr UINT kRepaintNow = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

// The whole text of a window, read by its length: a value is never cut to a buffer.
std::u16string WindowText(HWND wnd) {
  const int length = GetWindowTextLengthW(wnd);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(wnd, AsWide(text.data()), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

bool SameRef(const TXmlCellRef& a, const TXmlCellRef& b) { return a.Kind == b.Kind && a.Node == b.Node; }

// The model cell that shows `ref`, searched when the editor's list position no longer does.
bool FindModelCell(const TXmlViewer& viewer, const TXmlCellRef& ref, int& modelRow, int& col) {
  for (std::size_t r = 0; r < viewer.FCellRefs.size(); ++r) {
    const TXmlCellRefRow& refs = viewer.FCellRefs[r];
    for (std::size_t c = 0; c < refs.size(); ++c) {
      if (SameRef(refs[c], ref)) {
        modelRow = static_cast<int>(r);
        col = static_cast<int>(c);
        return true;
      }
    }
  }
  return false;
}

bool AnyFilterText(const TXmlViewer& viewer) {
  for (const std::u16string& text : viewer.FFilterTexts) {
    if (!text.empty()) return true;
  }
  return false;
}

// Writes one value into the text and the DOM and refreshes the views; `modelRow` and `col` name
// the model cell that shows it (none when negative).
bool CommitRefValue(TXmlViewer& viewer, const TXmlCellRef& ref, int modelRow, int col,
                    const std::u16string& newValue) {
  if (ref.Kind == TXmlCellKind::ckNone || ref.Node == nullptr) return false;
  if (GetCellNodeValue(ref) == newValue) return true;  // nothing changes, FModified included

  // The spans must belong to FSource. The edit reads one node's span, and all spans are discarded
  // after it: unless they are there already, only that one is made.
  TXmlNodeSpans cellSpans;
  if (!viewer.FSpansValid) BuildCellValueSpans(viewer.FSource, viewer.FDoc.get(), ref, cellSpans);
  const TXmlNodeSpans& spans = viewer.FSpansValid ? viewer.FNodeSpans : cellSpans;
  switch (CommitValueInStep(viewer.FSource, spans, ref, newValue)) {
    case TValueCommit::Unchanged:
      return true;
    case TValueCommit::Written:
      break;
    case TValueCommit::TextRefused:
      viewer.SetEditStatus(std::u16string(kStatusInvalidValue));
      return false;
    case TValueCommit::DomRefused:
    case TValueCommit::ReadOnly:
      return false;
  }

  viewer.FModified = true;
  viewer.FSpansValid = false;
  viewer.FSyntaxSpans.clear();
  viewer.FNodeSpans.clear();
  if (modelRow >= 0 && modelRow < static_cast<int>(viewer.FCells.size()) && col >= 0 &&
      col < static_cast<int>(viewer.FCells[modelRow].size())) {
    viewer.FCells[modelRow][col] = GetCellNodeValue(ref);
  }

  // An editor whose value was refused stays open across a tab switch, so the Text tab may be
  // showing when that value is finally accepted.
  viewer.FTextStale = true;
  if (viewer.FTextWnd != nullptr && IsWindowVisible(viewer.FTextWnd)) viewer.ShowSourceText(viewer.GetSelectedNode());
  if (AnyFilterText(viewer)) {
    viewer.ApplyFilter();  // the edited row leaves the view when it no longer matches
  } else {
    viewer.UpdateDecimalAlignment();
    InvalidateRect(viewer.FListWnd, nullptr, FALSE);
    viewer.SetEditStatus(u"");
  }
  InvalidateRect(viewer.FTreeWnd, nullptr, TRUE);
  return true;
}

// The open editor's text goes to the cell it was opened on.
bool CommitEditorText(TXmlViewer& viewer, const std::u16string& text) {
  TXmlCellRef atPosition;
  viewer.GetCellRef(viewer.FEditRow, viewer.FEditCol, atPosition);
  if (SameRef(atPosition, viewer.FEditCellRef)) return viewer.CommitCellValue(viewer.FEditRow, viewer.FEditCol, text);
  // The table changed under the editor: the value still belongs to the node it was opened on.
  int modelRow = -1;
  int col = -1;
  FindModelCell(viewer, viewer.FEditCellRef, modelRow, col);
  return CommitRefValue(viewer, viewer.FEditCellRef, modelRow, col, text);
}

void SelectAllText(HWND edit) { SendMessageW(edit, EM_SETSEL, 0, -1); }

// The editor's place over a cell: the column's edges, the row's label top and bottom (the list's
// client height when the row has no label). False for a hidden column, or none.
bool CellEditorRect(TXmlViewer& viewer, int row, int col, RECT& rect) {
  if (!viewer.GetColumnRect(col, rect)) return false;
  RECT label{};
  label.left = LVIR_LABEL;
  if (SendMessageW(viewer.FListWnd, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&label)) != 0) {
    rect.top = label.top;
    rect.bottom = label.bottom;
  }
  return true;
}

}  // namespace

void TXmlViewer::GetCellRef(int row, int col, TXmlCellRef& ref) {
  ref = TXmlCellRef{};
  if (row < 0 || row >= static_cast<int>(FVisibleRows.size()) || col < 0) return;
  const int modelRow = FVisibleRows[row];
  if (modelRow < 0 || modelRow >= static_cast<int>(FCellRefs.size())) return;
  const TXmlCellRefRow& refs = FCellRefs[modelRow];
  if (col >= static_cast<int>(refs.size())) return;
  ref = refs[col];
}

void TXmlViewer::BeginCellEdit(int row, int col) {
  EndCellEdit(true);
  if (FCellEditWnd != nullptr && IsWindow(FCellEditWnd)) return;  // a refused value is still open
  if (!FEditMode) return;

  TXmlCellRef ref;
  GetCellRef(row, col, ref);
  if (ref.Kind == TXmlCellKind::ckNone) {
    MessageBeepHook(MB_ICONWARNING);
    SetEditStatus(std::u16string(kStatusReadOnly));
    return;
  }
  RECT rect{};
  if (!CellEditorRect(*this, row, col, rect)) return;  // a hidden column, or none

  const std::u16string value = GetCellNodeValue(ref);
  FEditRow = row;
  FEditCol = col;
  FEditCellRef = ref;
  HWND editor = CreateWindowExW(0, L"EDIT", AsWide(value), kCellEditStyle, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, FListWnd, reinterpret_cast<HMENU>(kCellEditId),
                                ViewerModuleInstance(), nullptr);
  if (editor == nullptr) return;
  if (WindowText(editor) != value) {
    // The single-line editor cannot hold this value as it is (a line break, say): a commit would
    // store a text the user never typed, so the cell is not edited here.
    DestroyWindow(editor);
    MessageBeepHook(MB_ICONWARNING);
    SetEditStatus(std::u16string(kStatusReadOnly));
    return;
  }
  FCellEditWnd = editor;
  SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.get()), TRUE);
  FOldCellEditProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CellEditWndProc)));
  SelectAllText(editor);
  SetFocus(editor);
  SetEditStatus(std::u16string(kStatusEditing));
}

void TXmlViewer::FitCellEditor() {
  if (FCellEditWnd == nullptr || !IsWindow(FCellEditWnd)) return;
  RECT rect{};
  if (!CellEditorRect(*this, FEditRow, FEditCol, rect)) return;
  SetWindowPos(FCellEditWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TXmlViewer::EndCellEdit(bool commit) {
  if (FInEndCellEdit) return;
  if (FCellEditWnd == nullptr) return;
  if (!IsWindow(FCellEditWnd)) {
    FCellEditWnd = nullptr;  // destroyed with its list
    return;
  }
  FInEndCellEdit = true;
  HWND editor = FCellEditWnd;
  RECT rect{};
  GetWindowRect(editor, &rect);
  MapWindowPoints(nullptr, FListWnd, reinterpret_cast<POINT*>(&rect), 2);

  if (commit) {
    bool accepted = false;
    try {
      const std::u16string text = WindowText(editor);
      ShowWindow(editor, SW_HIDE);
      accepted = CommitEditorText(*this, text);
    } catch (...) {
      accepted = false;  // out of memory: the value stays in the editor
    }
    if (!accepted) {
      FInEndCellEdit = false;
      MessageBeepHook(MB_ICONWARNING);
      ShowWindow(editor, SW_SHOW);
      SetFocus(editor);
      SelectAllText(editor);
      return;
    }
  }

  // Cleared first: the editor's focus loss while it is destroyed finds no editor.
  FCellEditWnd = nullptr;
  DestroyWindow(editor);
  FInEndCellEdit = false;
  RedrawWindow(FListWnd, &rect, nullptr, kRepaintNow);
  SetEditStatus(u"");
}

bool TXmlViewer::CommitCellValue(int row, int col, const std::u16string& newValue) {
  TXmlCellRef ref;
  GetCellRef(row, col, ref);
  // Taken before anything is rebuilt; GetCellRef has checked the row.
  const int modelRow = ref.Kind != TXmlCellKind::ckNone ? FVisibleRows[row] : -1;
  return CommitRefValue(*this, ref, modelRow, col, newValue);
}

void TXmlViewer::ToggleEditMode() {
  // The switch happens also when the open editor's value is refused and it stays open.
  EndCellEdit(true);
  if (!FEditMode && FReadOnly) {
    MessageBeepHook(MB_ICONWARNING);
    SetEditStatus(std::u16string(kStatusReadOnly));
    return;
  }
  FEditMode = !FEditMode;
  SetEditStatus(u"");
}

void TXmlViewer::SetEditStatus(const std::u16string& text) {
  const std::u16string shown = text.empty() ? EditStateText(FEditMode, FModified) : text;
  if (FStatusWnd != nullptr) SendMessageW(FStatusWnd, SB_SETTEXTW, 5, reinterpret_cast<LPARAM>(AsWide(shown)));
}

}  // namespace quorin
