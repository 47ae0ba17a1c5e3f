// The eight functions the file manager calls, exported by their plain names with __stdcall.
// No exception may leave them: the entry routines report every outcome through their results.
#include <windows.h>

#include "plugin/AnsiText.h"
#include "plugin/DetectString.h"
#include "plugin/EntryRoutines.h"
#include "plugin/Settings.h"
#include "viewer/win/ViewerCreation.h"
#include "viewer/win/WideString.h"

namespace {

// The host's default INI file name sits at byte offset 12 of its parameters record, in both builds.
constexpr size_t kDefaultIniNameOffset = 12;

}  // namespace

#define QUORIN_EXPORT extern "C" __declspec(dllexport)

QUORIN_EXPORT HWND __stdcall ListLoadW(HWND parentWin, wchar_t* fileToLoad, int showFlags) {
  return quorin::CreateViewerWindow(parentWin, quorin::FromWide(fileToLoad), showFlags);
}

QUORIN_EXPORT HWND __stdcall ListLoad(HWND parentWin, char* fileToLoad, int showFlags) {
  std::u16string name = quorin::AnsiCodePageToUtf16(quorin::AnsiView(fileToLoad));
  return ListLoadW(parentWin, const_cast<wchar_t*>(quorin::AsWide(name)), showFlags);
}

QUORIN_EXPORT void __stdcall ListCloseWindow(HWND listWin) { quorin::CloseViewerWindow(listWin); }

QUORIN_EXPORT int __stdcall ListSendCommand(HWND listWin, int command, int parameter) {
  return quorin::SendViewerCommand(listWin, command, parameter);
}

QUORIN_EXPORT void __stdcall ListGetDetectString(char* detectString, int maxLength) {
  quorin::CopyDetectString(detectString, maxLength);
}

QUORIN_EXPORT void __stdcall ListSetDefaultParams(void* defaultParams) {
  if (defaultParams == nullptr) return;
  const char* iniName = static_cast<const char*>(defaultParams) + kDefaultIniNameOffset;
  quorin::SetDefaultIniPath(iniName);
}

QUORIN_EXPORT int __stdcall ListSearchTextW(HWND listWin, wchar_t* searchString, int searchParameter) {
  return quorin::SearchViewerText(listWin, quorin::FromWide(searchString), searchParameter);
}

QUORIN_EXPORT int __stdcall ListSearchText(HWND listWin, char* searchString, int searchParameter) {
  std::u16string text = quorin::AnsiCodePageToUtf16(quorin::AnsiView(searchString));
  return ListSearchTextW(listWin, const_cast<wchar_t*>(quorin::AsWide(text)), searchParameter);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) quorin::InitializePluginUnit();
  if (reason == DLL_PROCESS_DETACH) quorin::FinalizePluginUnit();
  return TRUE;
}
