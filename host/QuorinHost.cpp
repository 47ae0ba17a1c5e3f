// quorin-host: plays the file manager's viewer window for a viewer plugin.
// It loads the plugin, hands it its default INI path and a file, keeps the plugin's window sized to
// its own client area, optionally searches, and closes the plugin's window when it is closed.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostOptions.h"

namespace {

using ListLoadWProc = HWND(__stdcall*)(HWND, wchar_t*, int);
using ListCloseWindowProc = void(__stdcall*)(HWND);
using ListSetDefaultParamsProc = void(__stdcall*)(void*);
using ListSearchTextWProc = int(__stdcall*)(HWND, wchar_t*, int);

// The host's parameters record: the default INI file name sits at byte offset 12.
struct DefaultParams {
  int size;
  DWORD interfaceVersionLow;
  DWORD interfaceVersionHigh;
  char defaultIniName[MAX_PATH];
};
// The plugin's ListSetDefaultParams reads the name from byte 12 of the record, within 260 bytes,
// so three 4-byte fields must stay ahead of it.
static_assert(offsetof(DefaultParams, defaultIniName) == 12);

// Identifier of the one-shot timer that --close-after starts; WM_TIMER reacts only to this id.
constexpr UINT_PTR kCloseTimer = 1;

struct Plugin {
  HMODULE module = nullptr;
  ListLoadWProc listLoadW = nullptr;
  ListCloseWindowProc listCloseWindow = nullptr;
  ListSetDefaultParamsProc listSetDefaultParams = nullptr;
  ListSearchTextWProc listSearchTextW = nullptr;
  // The library is freed when the Plugin is destroyed, which happens in wmain after RunHost
  // returns and the message loop has ended.
  ~Plugin() {
    if (module) FreeLibrary(module);
  }
};

struct HostState {
  quorin_host::HostOptions options;
  Plugin plugin;
  HWND pluginWindow = nullptr;
};
// Points at the HostState in wmain, so the window procedure, which gets no other context, reaches
// the options, the plugin and its window.
HostState* g_state = nullptr;

void Print(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

bool LoadPlugin(const std::wstring& path, Plugin& plugin) {
  plugin.module = LoadLibraryW(path.c_str());
  if (!plugin.module) return false;
  auto find = [&](const char* name) { return GetProcAddress(plugin.module, name); };
  plugin.listLoadW = reinterpret_cast<ListLoadWProc>(reinterpret_cast<void*>(find("ListLoadW")));
  plugin.listCloseWindow = reinterpret_cast<ListCloseWindowProc>(reinterpret_cast<void*>(find("ListCloseWindow")));
  plugin.listSetDefaultParams =
      reinterpret_cast<ListSetDefaultParamsProc>(reinterpret_cast<void*>(find("ListSetDefaultParams")));
  plugin.listSearchTextW = reinterpret_cast<ListSearchTextWProc>(reinterpret_cast<void*>(find("ListSearchTextW")));
  // ListSetDefaultParams and ListSearchTextW may be missing and are checked before each use;
  // without ListLoadW or ListCloseWindow the plugin cannot be driven, so loading fails.
  return plugin.listLoadW && plugin.listCloseWindow;
}

void HandOverDefaultIni(const HostState& state) {
  if (!state.plugin.listSetDefaultParams) return;
  DefaultParams params = {};
  params.size = sizeof(params);
  params.interfaceVersionLow = 10;
  params.interfaceVersionHigh = 2;
  std::string ini = state.options.defaultIniPath;
  if (ini.empty()) {
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    ini = exe;
    // With no --ini, the INI sits beside the host executable: "C:\\tools\\quorin-host.exe" gives
    // "C:\\tools\\lsplugin.ini". A path with no separator makes find_last_of return npos, npos + 1
    // is 0, and the name stays bare.
    ini = ini.substr(0, ini.find_last_of("\\/") + 1) + "lsplugin.ini";
  }
  // Copying at most MAX_PATH - 1 bytes leaves the last byte of the zeroed record as a NUL, so a
  // longer path is cut but still terminated.
  strncpy(params.defaultIniName, ini.c_str(), MAX_PATH - 1);
  state.plugin.listSetDefaultParams(&params);
}

void FitPluginWindow(HWND host) {
  // Nothing to fit before ListLoadW has returned a window, or after the plugin has destroyed it.
  if (!g_state->pluginWindow || !IsWindow(g_state->pluginWindow)) return;
  RECT rc;
  GetClientRect(host, &rc);
  MoveWindow(g_state->pluginWindow, 0, 0, rc.right, rc.bottom, TRUE);
}

LRESULT CALLBACK HostWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      FitPluginWindow(wnd);
      return 0;
    case WM_TIMER:
      // Killing the timer first makes it fire only once, and posting WM_CLOSE sends it down the
      // same path as a user closing the window.
      if (wParam == kCloseTimer) {
        KillTimer(wnd, kCloseTimer);
        PostMessageW(wnd, WM_CLOSE, 0, 0);
      }
      return 0;
    case WM_CLOSE:
      if (g_state->pluginWindow && IsWindow(g_state->pluginWindow)) {
        g_state->plugin.listCloseWindow(g_state->pluginWindow);
        // ListCloseWindow may keep its window, since the viewer's CloseQuery can refuse; then the
        // host stays open too, rather than destroying the parent of a live child.
        if (IsWindow(g_state->pluginWindow)) {
          Print("plugin refused to close\n");
          return 0;
        }
      }
      g_state->pluginWindow = nullptr;
      DestroyWindow(wnd);
      return 0;
    case WM_DESTROY:
      // Ends the message loop in RunHost, which then returns 0.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

HWND CreateHostWindow(const quorin_host::HostOptions& options) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = HostWndProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"QuorinHostWindow";
  RegisterClassExW(&wc);
  const std::wstring title = L"quorin host - " + options.filePath;
  // WS_CLIPCHILDREN keeps the host's own painting off the plugin's child window; the --size width
  // and height are the outer window size.
  return CreateWindowExW(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                         options.width, options.height, nullptr, nullptr, wc.hInstance, nullptr);
}

int RunHost(HostState& state) {
  // Exit codes are 1 for bad arguments (in wmain), 2 when the plugin or window cannot be set up, 3
  // when the plugin refuses the file, and 0 after the window has closed.
  if (!LoadPlugin(state.options.pluginPath, state.plugin)) {
    Print("cannot load the plugin or find its exports\n");
    return 2;
  }
  HandOverDefaultIni(state);
  HWND host = CreateHostWindow(state.options);
  if (!host) return 2;
  std::wstring file = state.options.filePath;
  LARGE_INTEGER frequency, openStart, openEnd;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&openStart);
  // ListLoadW takes a writable pointer, so a copy of the path is passed rather than the options'
  // own string.
  state.pluginWindow = state.plugin.listLoadW(host, file.data(), state.options.showFlags);
  if (!state.pluginWindow) {
    Print("the plugin declined the file\n");
    DestroyWindow(host);
    return 3;
  }
  FitPluginWindow(host);
  ShowWindow(host, SW_SHOW);
  UpdateWindow(host);
  if (state.options.timeOpen) {
    // From the plugin's load call to the first view painted: the open as the user waits for it.
    RedrawWindow(host, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    QueryPerformanceCounter(&openEnd);
    // Multiplying before dividing keeps millisecond precision: 3,000,000 ticks at 10,000,000 per
    // second give 300 ms.
    const long long ms = (openEnd.QuadPart - openStart.QuadPart) * 1000 / frequency.QuadPart;
    Print("open took " + std::to_string(ms) + " ms\n");
  }
  if (!state.options.searchText.empty() && state.plugin.listSearchTextW) {
    std::wstring text = state.options.searchText;
    // The search runs on a writable copy, and only after the plugin window exists and has been
    // shown.
    const int result = state.plugin.listSearchTextW(state.pluginWindow, text.data(), state.options.searchFlags);
    Print("search result: " + std::to_string(result) + "\n");
  }
  Print("viewer shown\n");
  // Only a positive --close-after arms the timer; 0 or a negative value leaves the host open until
  // it is closed.
  if (state.options.closeAfterMs > 0) SetTimer(host, kCloseTimer, static_cast<UINT>(state.options.closeAfterMs), nullptr);
  MSG msg;
  // GetMessageW returns 0 on WM_QUIT and -1 on error; both end the loop.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + 1, argv + argc);
  HostState state;
  const std::wstring error = quorin_host::ParseHostOptions(args, state.options);
  if (!error.empty()) {
    Print(std::string(error.begin(), error.end()) + "\n");
    return 1;
  }
  // Set before RunHost creates any window, because HostWndProc reads g_state without checking it.
  g_state = &state;
  return RunHost(state);
}
