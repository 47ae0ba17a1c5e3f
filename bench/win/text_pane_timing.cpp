// Times the Text tab's and the tree pane's window steps under Wine, each at N and 2N with the ratio:
//   locate   "Locate" on a selection found by the text search, in a table of N rows: the reveal
//            and the table and text it builds.
//   colour   colouring N dense lines of the Text tab, one view after the other, and colouring
//            them again.
//   reveal   revealing a node with N children (a GPX trkseg): filling and expanding its item.
//   bare     the tree view alone: N items inserted under one item and expanded, plainly, with
//            redrawing off, and with texts and child counts by callback.
// Arguments: [step ...] [--size=N] [--runs=R]; every step at the default sizes when none is named.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/Median.h"
#include "tests/win/support/TestSupport.h"
#include "tests/win/support/viewer_TestViewer.h"
#include "viewer/win/Viewer.h"

namespace quorin {
namespace {

double NowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// `measure` returns the milliseconds of one run at a size; the median of `runs` runs is printed
// for N and 2N, then their ratio.
void Report(const char* name, long n, int runs, const std::function<double(long)>& measure) {
  double previous = 0;
  for (long size : {n, 2 * n}) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) times.push_back(measure(size));
    const double median = Median(times);
    std::printf("%-28s N=%-8ld median %10.1f ms (runs:", name, size, median);
    for (double t : times) std::printf(" %.1f", t);
    std::printf(")\n");
    if (previous > 0) std::printf("%-28s ratio 2N/N: %.2f\n", name, median / previous);
    previous = median;
    std::fflush(stdout);
  }
}

xml::Node* ChildNamed(xml::Node* parent, std::u16string_view name) {
  for (xml::Node* child = parent != nullptr ? parent->FirstChild() : nullptr; child != nullptr;
       child = child->NextSibling()) {
    if (child->Type() == xml::NodeType::Element && child->Name() == name) return child;
  }
  return nullptr;
}

// --- locate ---------------------------------------------------------------------------------------

std::string TableDocument(long rows) {
  std::string xml = "<table>\n";
  for (long i = 0; i < rows; ++i) {
    xml += "  <row><a>" + std::to_string(i) + "</a><b>text " + std::to_string(i) + "</b></row>\n";
  }
  return xml + "  <row><a>last</a><b>needle</b></row>\n</table>\n";
}

double MeasureLocate(long rows) {
  test::ProgramIni ini("tab-no=1\r\nformat-text=0\r\n");
  test::TestViewer viewer(TableDocument(rows));
  TXmlViewer& v = *viewer.get();
  xml::Node* table = v.FDoc->DocumentElement();
  v.RevealNode(table);
  v.RebuildTableForSelection();
  // The text value of the table is shown; "needle" is found in the last row's serialisation.
  std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(v.FTextWnd)) + 1);
  GetWindowTextW(v.FTextWnd, text.data(), static_cast<int>(text.size()));
  const wchar_t* at = std::wcsstr(text.data(), L"needle");
  const auto start = static_cast<WPARAM>(at != nullptr ? at - text.data() : 0);
  SendMessageW(v.FTextWnd, EM_SETSEL, start, static_cast<LPARAM>(start + 6));
  const double begin = NowMs();
  v.LocateInTree();
  const double elapsed = NowMs() - begin;
  xml::Node* selected = v.GetSelectedNode();
  if (selected == nullptr || selected->Name() != u"row") std::printf("locate: unexpected selection\n");
  return elapsed;
}

// --- colour ---------------------------------------------------------------------------------------

// Dense lines: every line holds a tag with three attributes, a value and an end tag.
std::string DenseDocument(long lines) {
  std::string xml = "<r>\n";
  for (long i = 0; i < lines; ++i) {
    xml += "<i a=\"" + std::to_string(i) + "\" b='x' c=\"y\">v" + std::to_string(i) + "</i>\n";
  }
  return xml + "</r>\n";
}

// Colours the Text tab view after view from the top; the milliseconds spent in the colourings.
double ColourAllViews(TXmlViewer& v) {
  const HWND text = v.FTextWnd;
  const auto total = static_cast<int>(SendMessageW(text, EM_GETLINECOUNT, 0, 0));
  RECT client{};
  GetClientRect(text, &client);
  double elapsed = 0;
  int first = 0;
  while (first < total) {
    const auto current = static_cast<int>(SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageW(text, EM_LINESCROLL, 0, first - current);
    const double begin = NowMs();
    v.ColorizeVisibleText();
    elapsed += NowMs() - begin;
    // The next view starts below this one: lines per view from two lines' positions.
    const auto shown = static_cast<int>(SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0));
    POINTL a{}, b{};
    SendMessageW(text, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&a), SendMessageW(text, EM_LINEINDEX, shown, 0));
    SendMessageW(text, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&b), SendMessageW(text, EM_LINEINDEX, shown + 1, 0));
    const int perView = std::max(1, static_cast<int>((client.bottom - client.top) / std::max<LONG>(1, b.y - a.y)));
    if (shown + perView <= first) break;  // the last view cannot scroll further
    first = shown + perView;
  }
  return elapsed;
}

double MeasureColour(long lines, bool again) {
  test::ProgramIni ini("tab-no=1\r\n");
  test::TestViewer viewer(DenseDocument(lines), 0, 1000, 1000);
  TXmlViewer& v = *viewer.get();
  v.FIgnoreTreeSelChange = true;
  v.RevealNode(v.FDoc->Root());
  v.FIgnoreTreeSelChange = false;
  v.ShowSourceText(v.FDoc->Root());
  // The first pass colours text shown in one format; a second one colours the same runs again.
  const double first = ColourAllViews(v);
  return again ? ColourAllViews(v) : first;
}

// --- reveal ---------------------------------------------------------------------------------------

std::string TrackDocument(long points) {
  std::string xml = "<?xml version=\"1.0\"?>\n<gpx><trk><name>t</name><trkseg>\n";
  for (long i = 0; i < points; ++i) {
    xml += "<trkpt lat=\"47." + std::to_string(i) + "\" lon=\"8.5\"><ele>4" + std::to_string(i % 100) +
           "</ele></trkpt>\n";
  }
  return xml + "</trkseg></trk></gpx>\n";
}

double MeasureReveal(long points) {
  test::ProgramIni ini("max-unfold-size=0\r\n");
  test::TestViewer viewer(TrackDocument(points));
  TXmlViewer& v = *viewer.get();
  xml::Node* segment = ChildNamed(ChildNamed(v.FDoc->DocumentElement(), u"trk"), u"trkseg");
  v.FIgnoreTreeSelChange = true;
  const double begin = NowMs();
  v.RevealNode(segment);
  UpdateWindow(v.FTreeWnd);  // the paint of the items now in view belongs to the reveal
  const double elapsed = NowMs() - begin;
  v.FIgnoreTreeSelChange = false;
  const auto count = SendMessageW(v.FTreeWnd, TVM_GETCOUNT, 0, 0);
  if (count < points) std::printf("reveal: only %ld items\n", static_cast<long>(count));
  return elapsed;
}

// The parts of the same reveal: filling the segment's item, then expanding it.
double MeasureFillOrExpand(long points, bool expand) {
  test::ProgramIni ini("max-unfold-size=0\r\n");
  test::TestViewer viewer(TrackDocument(points));
  TXmlViewer& v = *viewer.get();
  xml::Node* track = ChildNamed(v.FDoc->DocumentElement(), u"trk");
  v.FIgnoreTreeSelChange = true;
  v.RevealNode(track);
  const HTREEITEM trackItem = v.FindTreeItemForNode(track);
  HTREEITEM item = reinterpret_cast<HTREEITEM>(
      SendMessageW(v.FTreeWnd, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(trackItem)));
  item = reinterpret_cast<HTREEITEM>(
      SendMessageW(v.FTreeWnd, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
  double begin = NowMs();
  v.EnsureTreeChildren(item);
  if (expand) {
    begin = NowMs();
    SendMessageW(v.FTreeWnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    UpdateWindow(v.FTreeWnd);
  }
  const double elapsed = NowMs() - begin;
  v.FIgnoreTreeSelChange = false;
  return elapsed;
}

// --- bare -----------------------------------------------------------------------------------------

enum class BareFill { Plain, RedrawOff, Callbacks, InsertOnly, ExpandOnly, ExpandFirst };

double MeasureBare(long items, BareFill fill) {
  test::ParentWindow parent(400, 600);
  const HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                                        TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                    0, 0, 400, 600, parent.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  TVINSERTSTRUCTW insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = const_cast<wchar_t*>(L"trkseg");
  insert.item.cChildren = 1;
  const auto top =
      reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  UpdateWindow(tree);

  const bool redrawOff = fill == BareFill::RedrawOff || fill == BareFill::Callbacks || fill == BareFill::ExpandFirst;
  double begin = NowMs();
  if (redrawOff) SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
  insert.hParent = top;
  if (fill == BareFill::Callbacks) {
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.cChildren = I_CHILDRENCALLBACK;
  } else {
    insert.item.pszText = const_cast<wchar_t*>(L"trkpt");
    insert.item.cChildren = 1;
  }
  for (long i = 0; i < items; ++i) {
    insert.item.lParam = i;
    SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    if (i == 0 && fill == BareFill::ExpandFirst) {
      SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
    }
  }
  if (fill == BareFill::InsertOnly) {
    const double elapsed = NowMs() - begin;
    DestroyWindow(tree);
    return elapsed;
  }
  if (fill == BareFill::ExpandOnly) begin = NowMs();
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
  if (redrawOff) {
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
  }
  UpdateWindow(tree);
  const double elapsed = NowMs() - begin;
  DestroyWindow(tree);
  return elapsed;
}

}  // namespace
}  // namespace quorin

int wmain(int argc, wchar_t** argv) {
  using namespace quorin;
  std::vector<std::wstring> steps;
  long size = 0;
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg.rfind(L"--size=", 0) == 0) {
      size = std::wcstol(arg.c_str() + 7, nullptr, 10);
    } else if (arg.rfind(L"--runs=", 0) == 0) {
      runs = std::max(1, static_cast<int>(std::wcstol(arg.c_str() + 7, nullptr, 10)));
    } else {
      steps.push_back(arg);
    }
  }
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  const auto wanted = [&](const wchar_t* step) {
    return steps.empty() || std::find(steps.begin(), steps.end(), step) != steps.end();
  };
  const auto sized = [&](long standard) { return size > 0 ? size : standard; };
  if (wanted(L"locate")) Report("locate (text search)", sized(5000), runs, MeasureLocate);
  if (wanted(L"colour")) {
    Report("colour dense lines", sized(1500), runs, [](long n) { return MeasureColour(n, false); });
    Report("colour them again", sized(1500), runs, [](long n) { return MeasureColour(n, true); });
  }
  if (wanted(L"reveal")) {
    Report("reveal trkseg", sized(50000), runs, MeasureReveal);
    Report("  its fill", sized(50000), runs, [](long n) { return MeasureFillOrExpand(n, false); });
    Report("  its expansion", sized(50000), runs, [](long n) { return MeasureFillOrExpand(n, true); });
  }
  if (wanted(L"bare")) {
    Report("bare tree: plain", sized(50000), runs, [](long n) { return MeasureBare(n, BareFill::Plain); });
    Report("bare tree: redraw off", sized(50000), runs, [](long n) { return MeasureBare(n, BareFill::RedrawOff); });
    Report("bare tree: callbacks", sized(50000), runs, [](long n) { return MeasureBare(n, BareFill::Callbacks); });
    Report("bare tree: expanded first", sized(50000), runs,
           [](long n) { return MeasureBare(n, BareFill::ExpandFirst); });
    Report("bare tree: its fill", sized(50000), runs, [](long n) { return MeasureBare(n, BareFill::InsertOnly); });
    Report("bare tree: its expansion", sized(50000), runs,
           [](long n) { return MeasureBare(n, BareFill::ExpandOnly); });
  }
  return 0;
}
