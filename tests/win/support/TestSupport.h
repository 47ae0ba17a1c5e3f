// Shared support of the Windows tests: paths given by the build, temporary folders, files, a parent
// window playing the host's viewer window, and the built plugin DLL loaded from a folder of its own.
#pragma once

#include <windows.h>

#include <string>

namespace quorin::test {

// A path from the environment (QUORIN_DLL, QUORIN_FIXTURES), with a Unix path turned into Wine's Z:.
std::wstring EnvironmentPath(const char* name);

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::wstring& Path() const { return path_; }
  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

void WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);

// A visible top-level window, as the host's viewer window that a plugin window lives in.
class ParentWindow {
 public:
  explicit ParentWindow(int width = 800, int height = 600);
  ~ParentWindow();
  ParentWindow(const ParentWindow&) = delete;
  ParentWindow& operator=(const ParentWindow&) = delete;
  HWND Handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// Dispatches the messages waiting for this thread.
void PumpMessages();

// The built plugin DLL, copied into a folder of its own (so an INI file beside it is the test's).
class LoadedPlugin {
 public:
  LoadedPlugin();
  ~LoadedPlugin();
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  HMODULE Module() const { return module_; }
  const std::wstring& Folder() const { return folder_.Path(); }
  const std::wstring& Path() const { return path_; }
  // The INI file beside the DLL.
  std::wstring IniPath() const;

  template <typename Function>
  Function Get(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  TempFolder folder_;
  std::wstring path_;
  HMODULE module_ = nullptr;
};

}  // namespace quorin::test
