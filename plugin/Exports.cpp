// The eight functions the file manager calls, exported by their plain names with __stdcall.
// No exception may leave them: the entry routines report every outcome through their results, and
// what little can still throw here (memory running out while a text is converted) ends at the export
// with the answer the host reads as "nothing happened".
#include <windows.h>

#include <algorithm>

#include "plugin/AnsiText.h"
#include "plugin/DetectString.h"
#include "plugin/EntryRoutines.h"
#include "plugin/Settings.h"
#include "viewer/win/ViewerCreation.h"
#include "viewer/win/WideString.h"

namespace {

// The host's default INI file name sits at byte offset 12 of its parameters record, in both builds,
// in a field of 260 bytes: a name without a NUL in it ends at the field's end.
constexpr size_t kDefaultIniNameOffset = 12;
constexpr size_t kDefaultIniNameLength = 260;

template <typename Result, typename Call>
Result Guarded(Result failure, Call&& call) noexcept {
  try {
    return call();
  } catch (...) {
    return failure;
  }
}

template <typename Call>
void Guarded(Call&& call) noexcept {
  try {
    call();
  } catch (...) {
  }
}

}  // namespace

#define QUORIN_EXPORT extern "C" __declspec(dllexport)

QUORIN_EXPORT HWND __stdcall ListLoadW(HWND parentWin, wchar_t* fileToLoad, int showFlags) {
  return Guarded<HWND>(nullptr, [&] {
    return quorin::CreateViewerWindow(parentWin, quorin::FromWide(fileToLoad), showFlags);
  });
}

QUORIN_EXPORT HWND __stdcall ListLoad(HWND parentWin, char* fileToLoad, int showFlags) {
  return Guarded<HWND>(nullptr, [&] {
    std::u16string name = quorin::AnsiCodePageToUtf16(quorin::AnsiView(fileToLoad));
    return ListLoadW(parentWin, const_cast<wchar_t*>(quorin::AsWide(name)), showFlags);
  });
}

QUORIN_EXPORT void __stdcall ListCloseWindow(HWND listWin) {
  Guarded([&] { quorin::CloseViewerWindow(listWin); });
}

QUORIN_EXPORT int __stdcall ListSendCommand(HWND listWin, int command, int parameter) {
  return Guarded(0, [&] { return quorin::SendViewerCommand(listWin, command, parameter); });
}

QUORIN_EXPORT void __stdcall ListGetDetectString(char* detectString, int maxLength) {
  const bool copied = Guarded(false, [&] {
    quorin::CopyDetectString(detectString, maxLength);
    return true;
  });
  // The host reads the buffer as a text whatever happened: on a failure it gets an empty one.
  if (!copied && detectString != nullptr && maxLength >= 1) detectString[0] = '\0';
}

QUORIN_EXPORT void __stdcall ListSetDefaultParams(void* defaultParams) {
  if (defaultParams == nullptr) return;
  const char* iniName = static_cast<const char*>(defaultParams) + kDefaultIniNameOffset;
  const char* nameEnd = std::find(iniName, iniName + kDefaultIniNameLength, '\0');
  Guarded([&] { quorin::SetDefaultIniPath(std::string_view(iniName, static_cast<size_t>(nameEnd - iniName))); });
}

QUORIN_EXPORT int __stdcall ListSearchTextW(HWND listWin, wchar_t* searchString, int searchParameter) {
  return Guarded(1, [&] { return quorin::SearchViewerText(listWin, quorin::FromWide(searchString), searchParameter); });
}

QUORIN_EXPORT int __stdcall ListSearchText(HWND listWin, char* searchString, int searchParameter) {
  return Guarded(1, [&] {
    std::u16string text = quorin::AnsiCodePageToUtf16(quorin::AnsiView(searchString));
    return ListSearchTextW(listWin, const_cast<wchar_t*>(quorin::AsWide(text)), searchParameter);
  });
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) quorin::InitializePluginUnit();
  if (reason == DLL_PROCESS_DETACH) {
    // Only an unload by FreeLibrary (no reserved pointer); at process exit the class goes anyway.
    if (reserved == nullptr) quorin::UnregisterViewerClass();
    quorin::FinalizePluginUnit();
  }
  return TRUE;
}
