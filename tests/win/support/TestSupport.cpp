/*
 * Gives the Windows tests paths, temporary folders, files, a host-like parent window and the built
 * plugin DLL. EnvironmentPath turns a variable set by the build into a Windows path, even a Unix
 * one. TempFolder builds a name from the process id and a counter, and RemoveTree clears that
 * folder both before it is created and when it is destroyed. LoadedPlugin copies the DLL into a
 * TempFolder of its own before loading it, so an INI file beside the copy is the test's. Setup
 * failures throw std::runtime_error.
 */
#include "tests/win/support/TestSupport.h"

#include <shellapi.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace quorin::test {
namespace {

// The first call, with no buffer, returns the UTF-16 length, and the second fills a string of
// exactly that size. Empty text gives length 0 and an empty string.
std::wstring Widen(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
  return result;
}

// Depth first: files and subfolders are removed before the folder itself. Failures are ignored,
// and a missing path just makes both Find and RemoveDirectoryW fail.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      // Skipping "." and ".." keeps the recursion from climbing back into this folder or its
      // parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        // Clearing the attributes first lets a read-only file be deleted.
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(path.c_str());
}

LRESULT CALLBACK ParentWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

}  // namespace

std::wstring EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) throw std::runtime_error(std::string("environment variable missing: ") + name);
  std::wstring path = Widen(value);
  // A leading '/' gets "Z:" prefixed before the slashes are flipped, so "/tmp/q.dll" becomes
  // "Z:\tmp\q.dll".
  if (!path.empty() && path[0] == L'/') path = L"Z:" + path;
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

TempFolder::TempFolder() {
  // The counter is shared by all instances and is atomic, so together with the process id each
  // folder name differs, such as "quorin-test-1234-0", then "-1".
  static std::atomic<unsigned> counter{0};
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  path_ = std::wstring(base) + L"quorin-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(counter++);
  // Leftovers of an earlier run with the same name are removed so that CreateDirectoryW can
  // succeed.
  RemoveTree(path_);
  if (!CreateDirectoryW(path_.c_str(), nullptr)) throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() { RemoveTree(path_); }

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS truncates an existing file, so the file holds exactly `bytes`.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create a test file");
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  // A short write counts as a failure just like a failed call.
  if (!ok || written != bytes.size()) throw std::runtime_error("cannot write a test file");
}

std::string ReadFileBytes(const std::wstring& path) {
  // The sharing flags let a file be read while another handle on it is still open.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a test file");
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A directory does not count as an existing file.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

ParentWindow::ParentWindow(int width, int height) {
  // The static is initialised only on the first construction, so the class is registered once. A
  // failed registration shows up when CreateWindowExW fails.
  static const ATOM atom = [] {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ParentWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuorinTestParent";
    return RegisterClassExW(&wc);
  }();
  (void)atom;
  hwnd_ = CreateWindowExW(0, L"QuorinTestParent", L"quorin test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                          0, 0, width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw std::runtime_error("cannot create the parent window");
}

ParentWindow::~ParentWindow() {
  // The window may already be destroyed, for example by closing it.
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

LoadedPlugin::LoadedPlugin() {
  const std::wstring built = EnvironmentPath("QUORIN_DLL");
  // find_last_of returns npos when there is no separator, and npos + 1 wraps to 0, which keeps the
  // whole string.
  const std::wstring name = built.substr(built.find_last_of(L"\\/") + 1);
  path_ = folder_.File(name);
  // FALSE lets the copy overwrite an existing file.
  if (!CopyFileW(built.c_str(), path_.c_str(), FALSE)) throw std::runtime_error("cannot copy the plugin DLL");
  module_ = LoadLibraryW(path_.c_str());
  if (!module_) throw std::runtime_error("cannot load the plugin DLL");
}

LoadedPlugin::~LoadedPlugin() {
  if (module_) FreeLibrary(module_);
}

std::wstring LoadedPlugin::IniPath() const {
  // Replaces the text after the last dot: "...\quorin.dll" gives "...\quorin.ini".
  return path_.substr(0, path_.rfind(L'.')) + L".ini";
}

}  // namespace quorin::test
