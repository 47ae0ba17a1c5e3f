// Opening a table of 2 rows with N distinct child names (N columns) in the plugin, timed under
// Wine, next to what a bare owner-data report list view costs for N columns on its own: inserting
// them, setting each one's width once, as the column fitting does, and reading each one's width
// and header text back, as the fitting and the column geometry do.
//   bench_wide_rows_open PLUGIN [--runs R] [N ...]      (default: 3 runs of 2000 4000 8000)
//   run under Wine by bench/win/wine-run.sh build/win64 bench_wide_rows_open [--runs R] [N ...]
// The open is ListLoadW up to the first paint of the shown window. Each figure is the median of
// the runs; for each N after the first, the ratio to the N before is printed.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/Median.h"
#include "bench/support/WideRowsXml.h"
#include "bench/win/ConsolePrint.h"
#include "bench/win/PumpMessages.h"
#include "bench/win/Stopwatch.h"

namespace {

using quorin::Median;
using quorin::Print;
using quorin::PumpMessages;
using quorin::Stopwatch;

using ListLoadWProc = HWND(__stdcall*)(HWND, wchar_t*, int);
using ListCloseWindowProc = void(__stdcall*)(HWND);
using ListSetDefaultParamsProc = void(__stdcall*)(void*);

// The file manager's parameters record: the default INI file name sits at byte offset 12.
struct DefaultParams {
  int size;
  DWORD interfaceVersionLow;
  DWORD interfaceVersionHigh;
  char defaultIniName[MAX_PATH];
};

constexpr int kRows = 2;
constexpr int kColumnWidth = 100;
constexpr int kFittedWidth = 60;

struct Plugin {
  HMODULE module = nullptr;
  ListLoadWProc listLoadW = nullptr;
  ListCloseWindowProc listCloseWindow = nullptr;
  ~Plugin() {
    if (module != nullptr) FreeLibrary(module);
  }
};

FARPROC Export(HMODULE module, const char* name) { return GetProcAddress(module, name); }

bool LoadPlugin(const std::wstring& path, const std::string& iniPath, Plugin& plugin) {
  plugin.module = LoadLibraryW(path.c_str());
  if (plugin.module == nullptr) return false;
  plugin.listLoadW = reinterpret_cast<ListLoadWProc>(reinterpret_cast<void*>(Export(plugin.module, "ListLoadW")));
  plugin.listCloseWindow =
      reinterpret_cast<ListCloseWindowProc>(reinterpret_cast<void*>(Export(plugin.module, "ListCloseWindow")));
  const auto setDefaults = reinterpret_cast<ListSetDefaultParamsProc>(
      reinterpret_cast<void*>(Export(plugin.module, "ListSetDefaultParams")));
  if (setDefaults != nullptr) {
    DefaultParams params{};
    params.size = sizeof(params);
    params.interfaceVersionLow = 10;
    params.interfaceVersionHigh = 2;
    std::strncpy(params.defaultIniName, iniPath.c_str(), MAX_PATH - 1);
    setDefaults(&params);
  }
  return plugin.listLoadW != nullptr && plugin.listCloseWindow != nullptr;
}

class Window {
 public:
  explicit Window(HWND wnd) : wnd_(wnd) {}
  ~Window() {
    if (wnd_ != nullptr && IsWindow(wnd_)) DestroyWindow(wnd_);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  HWND get() const { return wnd_; }

 private:
  HWND wnd_;
};

const wchar_t* HostClass() {
  static const wchar_t* name = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"QuorinBenchHost";
    RegisterClassExW(&wc);
    return wc.lpszClassName;
  }();
  return name;
}

HWND CreateHost() {
  return CreateWindowExW(0, HostClass(), L"bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1000, 700, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

// ListLoadW, the window fitted into the host and shown, and every message up to the first paint.
double TimeOpen(const Plugin& plugin, const std::wstring& file) {
  Window host(CreateHost());
  std::wstring name = file;
  const Stopwatch watch;
  const HWND viewer = plugin.listLoadW(host.get(), name.data(), 0);
  if (viewer == nullptr) return -1;
  RECT client{};
  GetClientRect(host.get(), &client);
  MoveWindow(viewer, 0, 0, client.right, client.bottom, TRUE);
  ShowWindow(host.get(), SW_SHOW);
  UpdateWindow(host.get());
  PumpMessages();
  const double seconds = watch.Seconds();
  plugin.listCloseWindow(viewer);
  PumpMessages();
  return seconds;
}

struct ListTimes {
  double insert = 0;
  double widths = 0;
  double reads = 0;
};

// A bare owner-data report list view, redrawing off as in a build: N columns inserted, then each
// column's width set once.
// With `shown`, the host window is on screen first, as for a table built after the open; else it
// is shown only at the end, as the plugin's window is by the file manager after ListLoadW.
ListTimes TimeBareList(int columns, bool shown) {
  Window host(CreateHost());
  Window list(CreateWindowExW(0, WC_LISTVIEWW, nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0, 0,
                              980, 660, host.get(), nullptr, GetModuleHandleW(nullptr), nullptr));
  if (shown) {
    ShowWindow(host.get(), SW_SHOW);
    UpdateWindow(host.get());
  }
  ListTimes times;
  SendMessageW(list.get(), WM_SETREDRAW, FALSE, 0);
  const Stopwatch insert;
  for (int i = 0; i < columns; ++i) {
    std::wstring caption = L"f" + std::to_wstring(i + 1);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = kColumnWidth;
    column.pszText = caption.data();
    SendMessageW(list.get(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
  }
  SendMessageW(list.get(), LVM_SETITEMCOUNT, kRows, 0);
  times.insert = insert.Seconds();
  const Stopwatch widths;
  for (int i = 0; i < columns; ++i) SendMessageW(list.get(), LVM_SETCOLUMNWIDTH, i, kFittedWidth);
  SendMessageW(list.get(), WM_SETREDRAW, TRUE, 0);
  ShowWindow(host.get(), SW_SHOW);
  UpdateWindow(host.get());
  PumpMessages();
  times.widths = widths.Seconds();
  const auto header = reinterpret_cast<HWND>(SendMessageW(list.get(), LVM_GETHEADER, 0, 0));
  const Stopwatch reads;
  std::wstring text(4096, L'\0');
  for (int i = 0; i < columns; ++i) {
    SendMessageW(list.get(), LVM_GETCOLUMNWIDTH, i, 0);
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  times.reads = reads.Seconds();
  return times;
}

std::wstring TempFolder() {
  wchar_t buffer[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, buffer);
  return buffer;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

struct Figures {
  int names = 0;
  double open = 0;
  double insert = 0;
  double widths = 0;
  double reads = 0;
  double shownWidths = 0;
};

void PrintRatio(const char* what, double before, double after) {
  if (before > 0) Print("  %s x%.2f", what, after / before);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const wchar_t* pluginPath = _wgetenv(L"QUORIN_DLL");
  if (pluginPath == nullptr || *pluginPath == 0) {
    Print("usage: QUORIN_DLL=PLUGIN bench_wide_rows_open [--runs R] [N ...]\n");
    return 1;
  }
  int runs = 3;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::wstring(argv[i]) == L"--runs" && i + 1 < argc) {
      runs = std::max(1, _wtoi(argv[++i]));
    } else {
      sizes.push_back(_wtoi(argv[i]));
    }
  }
  if (sizes.empty()) sizes = {2000, 4000, 8000};

  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  const std::wstring folder = TempFolder();
  const std::wstring iniWide = folder + L"quorin-bench.ini";
  Plugin plugin;
  if (!LoadPlugin(pluginPath, std::string(iniWide.begin(), iniWide.end()), plugin)) {
    Print("cannot load the plugin or find its exports\n");
    return 2;
  }

  std::vector<Figures> all;
  for (int names : sizes) {
    const std::wstring file = folder + L"quorin-wide-" + std::to_wstring(names) + L".xml";
    if (!WriteFileBytes(file, quorin::GenerateWideRowsXml(kRows, static_cast<std::size_t>(names)))) {
      Print("cannot write the generated file\n");
      return 2;
    }
    std::vector<double> opens, inserts, widths, reads, shownWidths;
    for (int r = 0; r < runs; ++r) {
      opens.push_back(TimeOpen(plugin, file));
      const ListTimes list = TimeBareList(names, false);
      shownWidths.push_back(TimeBareList(names, true).widths);
      inserts.push_back(list.insert);
      widths.push_back(list.widths);
      reads.push_back(list.reads);
    }
    DeleteFileW(file.c_str());
    const Figures f{names, Median(opens), Median(inserts), Median(widths), Median(reads), Median(shownWidths)};
    Print("N=%d  open %.3f s   bare list view: insert %.3f s, widths %.3f s (together %.0f%% of the open), "
          "reads %.4f s; widths when shown %.3f s\n",
          f.names, f.open, f.insert, f.widths, f.open > 0 ? 100 * (f.insert + f.widths) / f.open : 0, f.reads,
          f.shownWidths);
    if (!all.empty()) {
      Print("  N x%.2f:", static_cast<double>(names) / all.back().names);
      PrintRatio("open", all.back().open, f.open);
      PrintRatio("insert", all.back().insert, f.insert);
      PrintRatio("widths", all.back().widths, f.widths);
      PrintRatio("reads", all.back().reads, f.reads);
      PrintRatio("widths when shown", all.back().shownWidths, f.shownWidths);
      Print("\n");
    }
    all.push_back(f);
  }
  return 0;
}
