// The commit of a cell edit on the generated document, in the real viewer under Wine. Timed: the
// whole commit (the span the edit reads, the text rewritten, the DOM and the table cell updated) of
// a record in the middle, the first one and four more (each edit discards the spans, so each commit
// finds none); the same in the last record, whose span lies furthest into the text; a longer value
// in a text without room for it, as an ASCII file's text is; the repaint after a commit; and, on
// their own, all spans, ReplaceCellValueText and a plain copy of the text, the road a commit took
// before. Sizes in MB of UTF-8 bytes are the arguments (default 50 and 100, the viewer's default
// limit); the last line gives the ratios of the commit times between the first and the last size.
//   bench_win_cell_edit.exe [MB...] > result.txt
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/GeneratedXml.h"
#include "bench/support/Median.h"
#include "bench/win/PumpMessages.h"
#include "plugin/ViewerLink.h"
#include "viewer/win/ViewerCreation.h"
#include "viewer/win/Viewer.h"
#include "xmlsource/XmlLossless.h"
#include "xmlsource/XmlSource.h"

namespace quorin {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}


LRESULT CALLBACK ParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

HWND MakeParent() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ParentProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QuorinBenchParent";
  RegisterClassW(&wc);
  return CreateWindowExW(0, wc.lpszClassName, L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700,
                         nullptr, nullptr, wc.hInstance, nullptr);
}

std::wstring TempFile() {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + L"quorin-bench-cell-edit-" + std::to_wstring(GetCurrentProcessId()) + L".xml";
}

// The settings the linked viewer reads: the program's path with ".ini". The generated document of
// 100 MB is a little over the default size limit.
class BenchSettings {
 public:
  BenchSettings() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    path_ = exe;
    path_ = path_.substr(0, path_.rfind(L'.')) + L".ini";
    WritePrivateProfileStringW(L"quorin", L"max-file-size", L"1000000000", path_.c_str());
  }
  ~BenchSettings() { DeleteFileW(path_.c_str()); }
  BenchSettings(const BenchSettings&) = delete;
  BenchSettings& operator=(const BenchSettings&) = delete;

 private:
  std::wstring path_;
};

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

// The first editable cell of a text element (the record's title) in the given visible row.
bool PickCell(TXmlViewer& viewer, int row, int& col) {
  for (col = 0; col < 64; ++col) {
    TXmlCellRef ref;
    viewer.GetCellRef(row, col, ref);
    if (ref.Kind == TXmlCellKind::ckElementText) return true;
  }
  return false;
}

struct Figures {
  double open = 0, first = 0, commit = 0, last = 0, outgrow = 0, repaint = 0, spans = 0, replace = 0, copy = 0;
};

// One commit with the repaint it causes; the commit's time is returned, the repaint's added up.
double Commit(TXmlViewer& viewer, int row, int col, const std::u16string& value, std::vector<double>& repaint) {
  auto start = Clock::now();
  if (!viewer.CommitCellValue(row, col, value)) std::printf("commit refused\n");
  const double ms = MsSince(start);
  start = Clock::now();
  RedrawWindow(viewer.FMainWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpMessages();
  repaint.push_back(MsSince(start));
  return ms;
}

std::u16string Value(int k) { return u"edited value " + std::u16string(1, static_cast<char16_t>(u'a' + k)); }

bool Measure(std::size_t bytes, int runs, Figures& f) {
  const std::wstring path = TempFile();
  {
    const std::string doc = GenerateXmlDocument(bytes);
    if (!WriteBytes(path, doc)) return false;
  }
  HWND parent = MakeParent();
  auto start = Clock::now();
  HWND wnd = CreateViewerWindow(parent, std::u16string(path.begin(), path.end()), 0);
  PumpMessages();
  f.open = MsSince(start);
  TXmlViewer* viewer = wnd != nullptr ? ViewerFromWindow(wnd) : nullptr;
  const int middle = viewer != nullptr ? static_cast<int>(viewer->FVisibleRows.size() / 2) : 0;
  const int last = viewer != nullptr ? static_cast<int>(viewer->FVisibleRows.size()) - 1 : 0;
  int col = 0;
  if (viewer == nullptr || !PickCell(*viewer, middle, col)) {
    std::printf("no viewer or no editable cell\n");
    return false;
  }
  viewer->FEditMode = true;
  std::printf("%zu MB: %zu rows, cell (%d, %d); text of %zu code units in room for %zu\n", bytes / 1000000,
              viewer->FVisibleRows.size(), middle, col, viewer->FSource.size(), viewer->FSource.capacity());

  std::vector<double> commit, repaint, spans, replace, copy;
  for (int k = 0; k < runs; ++k) commit.push_back(Commit(*viewer, middle, col, Value(k), repaint));
  f.first = commit.front();
  f.commit = Median(commit);
  std::vector<double> lastRow;
  for (int k = 0; k < runs; ++k) lastRow.push_back(Commit(*viewer, last, col, Value(k), repaint));
  f.last = Median(lastRow);
  // A text without room for a longer value, as an ASCII file's is: it is built anew once.
  viewer->FSource.shrink_to_fit();
  f.outgrow = Commit(*viewer, last, col, u"a longer value than any before", repaint);
  f.repaint = Median(repaint);

  for (int k = 0; k < runs; ++k) {
    viewer->FSpansValid = false;
    start = Clock::now();
    viewer->EnsureSourceSpans();
    spans.push_back(MsSince(start));

    TXmlCellRef ref;
    viewer->GetCellRef(middle, col, ref);
    std::u16string out;
    start = Clock::now();
    ReplaceCellValueText(viewer->FSource, viewer->FNodeSpans, ref, u"another value", out);
    replace.push_back(MsSince(start));
    out = std::u16string();

    start = Clock::now();
    std::u16string text = viewer->FSource;
    copy.push_back(MsSince(start));
  }
  f.spans = Median(spans);
  f.replace = Median(replace);
  f.copy = Median(copy);
  std::printf("  open %.0f ms\n  first commit %.0f ms; median commit %.0f ms (runs:", f.open, f.first, f.commit);
  for (double t : commit) std::printf(" %.0f", t);
  std::printf(")\n  commit in the last row %.0f ms; there with a longer value and no room for it %.0f ms\n", f.last,
              f.outgrow);
  std::printf("  repaint after a commit %.0f ms\n", f.repaint);
  std::printf("  apart: all spans %.0f ms, ReplaceCellValueText %.0f ms, a copy of the text %.0f ms\n", f.spans,
              f.replace, f.copy);
  std::fflush(stdout);
  DestroyWindow(wnd);
  DestroyWindow(parent);
  PumpMessages();
  DeleteFileW(path.c_str());
  return true;
}

}  // namespace
}  // namespace quorin

int main(int argc, char** argv) {
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<std::size_t>(std::atof(argv[i]) * 1e6));
  if (sizes.empty()) sizes = {50'000'000, 100'000'000};
  const quorin::BenchSettings settings;
  std::vector<quorin::Figures> figures;
  for (std::size_t bytes : sizes) {
    quorin::Figures f;
    if (!quorin::Measure(bytes, 5, f)) return 1;
    figures.push_back(f);
  }
  if (figures.size() >= 2 && figures.front().commit > 0 && figures.front().last > 0)
    std::printf("ratio for %.2fx the input: median commit %.2f, commit in the last row %.2f\n",
                static_cast<double>(sizes.back()) / static_cast<double>(sizes.front()),
                figures.back().commit / figures.front().commit, figures.back().last / figures.front().last);
  return 0;
}
