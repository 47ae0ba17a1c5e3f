// Support of the edit-mode tests under Wine: a viewer on a real file with edit mode on, the
// questions and beeps recorded and answered, and readers of the list, the status bar and the file.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/win/support/TestSupport.h"
#include "tests/win/support/viewer_TestViewer.h"
#include "viewer/win/UserFeedback.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"

namespace quorin::edittest {

// Records every message box and beep; each box takes the next queued answer (IDNO when none is
// queued).
class RecordedFeedback {
 public:
  struct Question {
    HWND owner;
    std::u16string text;
    UINT flags;
  };

  RecordedFeedback() {
    CurrentUserFeedback().beep = [this](UINT type) { beeps.push_back(type); };
    CurrentUserFeedback().messageBox = [this](HWND owner, const std::u16string& text, UINT flags) {
      questions.push_back({owner, text, flags});
      if (answers.empty()) return IDNO;
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    };
  }
  ~RecordedFeedback() { ResetUserFeedback(); }
  RecordedFeedback(const RecordedFeedback&) = delete;
  RecordedFeedback& operator=(const RecordedFeedback&) = delete;

  std::vector<UINT> beeps;
  std::vector<Question> questions;
  std::deque<int> answers;
};

// A viewer on a file holding `bytes`, with edit mode on unless told otherwise; the program's INI
// file holds the given lines of section "quorin" while it lives.
class EditingViewer {
 public:
  explicit EditingViewer(const std::string& bytes, bool editMode = true, const std::string& iniLines = "")
      : ini_(iniLines), viewer_(bytes) {
    if (viewer_.get() != nullptr) viewer_->FEditMode = editMode;
  }
  TXmlViewer& operator*() const { return *viewer_.get(); }
  TXmlViewer* operator->() const { return viewer_.get(); }
  TXmlViewer* get() const { return viewer_.get(); }
  const std::wstring& Path() const { return viewer_.FilePath(); }
  std::string FileBytes() const { return test::ReadFileBytes(viewer_.FilePath()); }
  HWND Window() const { return viewer_.Window(); }

 private:
  test::ProgramIni ini_;
  test::TestViewer viewer_;
};

inline std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

inline std::u16string StatusText(const TXmlViewer& v, int part) {
  const int length = LOWORD(SendMessageW(v.FStatusWnd, SB_GETTEXTLENGTHW, part, 0));
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  SendMessageW(v.FStatusWnd, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}
inline std::u16string EditStatus(const TXmlViewer& v) { return StatusText(v, 5); }

inline int ItemCount(const TXmlViewer& v) {
  return static_cast<int>(SendMessageW(v.FListWnd, LVM_GETITEMCOUNT, 0, 0));
}

inline std::u16string ItemText(const TXmlViewer& v, int item, int col) {
  std::u16string text(512, u'\0');
  LVITEMW request{};
  request.iSubItem = col;
  request.pszText = AsWide(text.data());
  request.cchTextMax = 512;
  SendMessageW(v.FListWnd, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&request));
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

inline std::vector<std::u16string> ColumnTexts(const TXmlViewer& v, int col) {
  std::vector<std::u16string> texts;
  for (int i = 0; i < ItemCount(v); ++i) texts.push_back(ItemText(v, i, col));
  return texts;
}

inline std::u16string WindowText(HWND wnd) {
  const int length = GetWindowTextLengthW(wnd);
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  GetWindowTextW(wnd, AsWide(text.data()), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// The list item becomes the only selected one, as a click or a right click leaves it.
inline void SelectRow(TXmlViewer& v, int item) {
  LVITEMW lv{};
  lv.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  lv.state = 0;
  SendMessageW(v.FListWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&lv));
  lv.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(v.FListWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv));
  v.FCurRow = item;
}

inline void PressKey(HWND wnd, UINT key) { SendMessageW(wnd, WM_KEYDOWN, key, 0); }

// Opens the editor on a cell, replaces its text and presses Enter in it.
inline void EditCell(TXmlViewer& v, int item, int col, const std::u16string& text) {
  v.BeginCellEdit(item, col);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  SetWindowTextW(v.FCellEditWnd, AsWide(text));
  PressKey(v.FCellEditWnd, VK_RETURN);
}

// Selects the tree item of `node` and builds its table, as a click in the tree does.
inline void ShowNode(TXmlViewer& v, xml::Node* node) {
  v.RevealNode(node);
  v.RebuildTableForSelection();
}

// Selects the tree item of `node` through the tree control, whose selection notification then
// builds the table.
inline void SelectTreeItem(TXmlViewer& v, xml::Node* node) {
  const HTREEITEM item = v.FindTreeItemForNode(node);
  ASSERT_NE(item, nullptr);
  SendMessageW(v.FTreeWnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

// Selects the tab and lets the main window handle the change, as a click on it does.
inline void SelectTab(TXmlViewer& v, int tab) {
  SendMessageW(v.FTabWnd, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
  NMHDR header{v.FTabWnd, static_cast<UINT_PTR>(kTabId), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(v.FMainWnd, WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&header));
}

inline LRESULT SendCommand(TXmlViewer& v, int command) { return SendMessageW(v.FMainWnd, WM_COMMAND, command, 0); }

// Sends a mouse message to the middle of a visible cell of the list.
inline void ClickCell(TXmlViewer& v, int item, int col, UINT msg) {
  RECT column{};
  ASSERT_TRUE(v.GetColumnRect(col, column));
  RECT label{};
  label.left = LVIR_LABEL;
  ASSERT_NE(SendMessageW(v.FListWnd, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&label)), 0);
  const int x = (column.left + column.right) / 2;
  const int y = (label.top + label.bottom) / 2;
  SendMessageW(v.FListWnd, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

// The first button press, its release and the second press, as a double click reaches the list.
inline void DoubleClickCell(TXmlViewer& v, int item, int col) {
  ClickCell(v, item, col, WM_LBUTTONDOWN);
  ClickCell(v, item, col, WM_LBUTTONUP);
  ClickCell(v, item, col, WM_LBUTTONDBLCLK);
}

}  // namespace quorin::edittest
