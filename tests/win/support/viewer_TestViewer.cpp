/*
 * Opens viewer windows on real files for the window tests and reads back what the windows show.
 * ProgramIni writes a [quorin] section into the INI file named after the test program and deletes
 * it when done. CapturedDebugLines routes debug lines into a vector until ResetUserFeedback.
 * TestViewer writes the bytes to file.xml in its own TempFolder and opens it with
 * CreateViewerWindow, in the shared parent or a parent of its own. Its destructor closes the
 * window before its members, the folder and any own parent, are destroyed.
 */
#include "tests/win/support/viewer_TestViewer.h"

#include <commctrl.h>

#include "plugin/ViewerLink.h"
#include "viewer/win/UserFeedback.h"
#include "viewer/win/ViewerCreation.h"
#include "viewer/win/WideString.h"

namespace quorin::test {

std::wstring ProgramIniPath() {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  const std::wstring path = exe;
  // The program's path with its extension replaced: "tests.exe" gives "tests.ini".
  return path.substr(0, path.rfind(L'.')) + L".ini";
}

// The section header is prepended, so each given line becomes a key of [quorin].
ProgramIni::ProgramIni(const std::string& lines) { WriteFileBytes(ProgramIniPath(), "[quorin]\r\n" + lines); }

ProgramIni::~ProgramIni() { DeleteFileW(ProgramIniPath().c_str()); }

std::string ProgramIni::Bytes() const { return ReadFileBytes(ProgramIniPath()); }

std::wstring ProgramIni::Value(const wchar_t* key, const wchar_t* missing) const {
  wchar_t buffer[256] = {};
  // When the key is absent, `missing` is copied instead. Values longer than 255 characters are cut
  // to fit the buffer.
  GetPrivateProfileStringW(L"quorin", key, missing, buffer, 256, ProgramIniPath().c_str());
  return buffer;
}

CapturedDebugLines::CapturedDebugLines() {
  // The lambda keeps `this`, so the hook must be removed before this object dies, which the
  // destructor does.
  CurrentUserFeedback().logDebugLine = [this](const std::u16string& text) { lines_.push_back(text); };
}

CapturedDebugLines::~CapturedDebugLines() { ResetUserFeedback(); }

HWND SharedParent() {
  // A function-local static: created on the first call and kept until the program exits.
  static ParentWindow parent;
  return parent.Handle();
}

TestViewer::TestViewer(const std::string& bytes, int showFlags, int width, int height) {
  if (width > 0) {
    ownParent_ = std::make_unique<ParentWindow>(width, height);
    parentWnd_ = ownParent_->Handle();
  } else {
    parentWnd_ = SharedParent();
  }
  path_ = folder_.File(L"file.xml");
  WriteFileBytes(path_, bytes);
  wnd_ = CreateViewerWindow(parentWnd_, FromWide(path_.c_str()), showFlags);
  // viewer_ stays null when the window could not be created.
  viewer_ = wnd_ != nullptr ? ViewerFromWindow(wnd_) : nullptr;
}

TestViewer::~TestViewer() { Close(); }

void TestViewer::Close() {
  // The window may already be gone. Clearing both members makes a second Close, as from the
  // destructor, do nothing.
  if (wnd_ != nullptr && IsWindow(wnd_)) DestroyWindow(wnd_);
  wnd_ = nullptr;
  viewer_ = nullptr;
}

std::string ViewerFixture(const wchar_t* name) {
  return ReadFileBytes(EnvironmentPath("QUORIN_FIXTURES") + L"\\viewer\\" + name);
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

std::wstring WindowClass(HWND wnd) {
  wchar_t name[128] = {};
  GetClassNameW(wnd, name, 128);
  return name;
}

RECT ChildRect(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // Maps both corners of the rectangle from screen coordinates into the parent's client
  // coordinates.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT CellRect(HWND list, int row, int col) {
  RECT rect{};
  // On input, LVM_GETSUBITEMRECT reads the subitem index from top and the rectangle kind from
  // left.
  rect.top = col;
  rect.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

std::vector<int> SelectedItems(HWND list) {
  std::vector<int> items;
  // Each search starts after the previously found item, and ends when -1 comes back.
  for (int i = -1; (i = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;) {
    items.push_back(i);
  }
  return items;
}

}  // namespace quorin::test
