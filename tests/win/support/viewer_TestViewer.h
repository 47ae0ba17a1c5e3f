// A viewer opened on a real file in a parent window of its own, the INI file beside the test
// program, and the debugger line captured: the support of the viewer window tests.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/win/support/TestSupport.h"

namespace quorin {
class TXmlViewer;
}

namespace quorin::test {

// The settings file the code linked into a test program reads: the program's path with ".ini".
std::wstring ProgramIniPath();

// Section "quorin" of the program's INI file with the given lines ("key=value\r\n" each); the file is
// removed at the end.
class ProgramIni {
 public:
  explicit ProgramIni(const std::string& lines = "");
  ~ProgramIni();
  ProgramIni(const ProgramIni&) = delete;
  ProgramIni& operator=(const ProgramIni&) = delete;

  // The file's bytes, to see whether anything was written.
  std::string Bytes() const;
  // The key's value; `missing` when the key is not there.
  std::wstring Value(const wchar_t* key, const wchar_t* missing = L"<missing>") const;
};

// Debugger lines written while it lives.
class CapturedDebugLines {
 public:
  CapturedDebugLines();
  ~CapturedDebugLines();
  CapturedDebugLines(const CapturedDebugLines&) = delete;
  CapturedDebugLines& operator=(const CapturedDebugLines&) = delete;
  const std::vector<std::u16string>& Lines() const { return lines_; }

 private:
  std::vector<std::u16string> lines_;
};

// One visible 800 x 600 parent window for the whole program: a top-level window is slow to make
// under Wine, so the viewers of most tests share it.
HWND SharedParent();

// A viewer on a file holding `bytes`, made by CreateViewerWindow: in the shared parent, or in a
// parent window of its own of the given client-independent size when `width` is given.
class TestViewer {
 public:
  explicit TestViewer(const std::string& bytes, int showFlags = 0, int width = 0, int height = 600);
  ~TestViewer();
  TestViewer(const TestViewer&) = delete;
  TestViewer& operator=(const TestViewer&) = delete;

  HWND Window() const { return wnd_; }
  HWND Parent() const { return parentWnd_; }
  TXmlViewer* get() const { return viewer_; }
  TXmlViewer* operator->() const { return viewer_; }
  const std::wstring& FilePath() const { return path_; }
  // Destroys the main window (which frees the viewer); the INI write-back happens here.
  void Close();

 private:
  TempFolder folder_;
  std::unique_ptr<ParentWindow> ownParent_;
  HWND parentWnd_ = nullptr;
  std::wstring path_;
  HWND wnd_ = nullptr;
  TXmlViewer* viewer_ = nullptr;
};

// The fixture file tests/fixtures/viewer/<name>, read whole.
std::string ViewerFixture(const wchar_t* name);

// The child windows of `parent` (direct children only), in z order.
std::vector<HWND> ChildWindows(HWND parent);
std::wstring WindowClass(HWND wnd);
RECT ChildRect(HWND child);  // in its parent's client coordinates

// A list view's cell (LVM_GETSUBITEMRECT with LVIR_BOUNDS), and its selected items in order.
RECT CellRect(HWND list, int row, int col);
std::vector<int> SelectedItems(HWND list);

}  // namespace quorin::test
