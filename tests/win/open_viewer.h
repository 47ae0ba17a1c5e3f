// A viewer opened on a file written from given bytes, with the settings the test gives, and helpers
// that read the tree view's items, for the tree-pane tests.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "tests/win/support/TestSupport.h"
#include "tests/win/support/viewer_TestViewer.h"
#include "viewer/win/Viewer.h"

namespace quorin::treetest {

// One viewer on a file holding `bytes`; the program's INI file holds the given lines of section
// "quorin" while it lives.
class OpenViewer {
 public:
  explicit OpenViewer(const std::string& bytes, const std::string& iniLines = "", int showFlags = 0)
      : ini_(iniLines), viewer_(bytes, showFlags) {}

  TXmlViewer* operator->() const { return viewer_.get(); }
  TXmlViewer* get() const { return viewer_.get(); }
  HWND Tree() const { return viewer_->FTreeWnd; }

 private:
  test::ProgramIni ini_;
  test::TestViewer viewer_;
};

inline HTREEITEM Next(HWND tree, HTREEITEM item, WPARAM relation) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

inline std::vector<HTREEITEM> ChildItems(HWND tree, HTREEITEM item) {
  std::vector<HTREEITEM> items;
  for (HTREEITEM child = Next(tree, item, TVGN_CHILD); child != nullptr; child = Next(tree, child, TVGN_NEXT)) {
    items.push_back(child);
  }
  return items;
}

inline std::string Caption(HWND tree, HTREEITEM item) {
  wchar_t buffer[512] = {};
  TVITEMW tvItem{};
  tvItem.mask = TVIF_TEXT;
  tvItem.hItem = item;
  tvItem.pszText = buffer;
  tvItem.cchTextMax = 512;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvItem));
  std::string text;
  for (const wchar_t* c = buffer; *c; ++c) text += static_cast<char>(*c < 128 ? *c : '?');
  return text;
}

inline std::vector<std::string> Captions(HWND tree, const std::vector<HTREEITEM>& items) {
  std::vector<std::string> captions;
  for (HTREEITEM item : items) captions.push_back(Caption(tree, item));
  return captions;
}

inline int ChildrenFlag(HWND tree, HTREEITEM item) {
  TVITEMW tvItem{};
  tvItem.mask = TVIF_CHILDREN;
  tvItem.hItem = item;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvItem));
  return tvItem.cChildren;
}

inline bool IsExpanded(HWND tree, HTREEITEM item) {
  return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
          TVIS_EXPANDED) != 0;
}

inline HTREEITEM Selected(HWND tree) { return Next(tree, nullptr, TVGN_CARET); }
inline HTREEITEM Root(HWND tree) { return Next(tree, nullptr, TVGN_ROOT); }

inline void Expand(HWND tree, HTREEITEM item) {
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

}  // namespace quorin::treetest
