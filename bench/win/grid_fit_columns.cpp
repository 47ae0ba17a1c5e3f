// One column-fitting pass over a table of 200 000 rows x 20 columns, with the real GDI measurer in
// the viewer's default font, timed under Wine for three mixes of values: 0 to 99 repeated,
// 1 000 distinct decimals, and every value distinct. With decimal alignment on, every visible row
// is examined, so the cost follows the number of texts measured.
//   bench_win_grid_fit_columns [--runs R] [--rows N] [MIX ...]   (MIX: repeated, decimals, distinct)
//   run under Wine by bench/win/wine-run.sh build/win64 bench_win_grid_fit_columns [--runs R]
// Each figure is the median of the runs, with the number of texts the pass had GDI measure.
#include <windows.h>

#include <string>
#include <vector>

#include "bench/support/Median.h"
#include "bench/win/ConsolePrint.h"
#include "bench/win/Stopwatch.h"
#include "viewer/core/GridFitting.h"
#include "viewer/win/GdiTextMeasurer.h"

namespace {

using namespace quorin;

constexpr int kColumns = 20;

std::u16string Number(long value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string Cell(const std::string& mix, long row, long col) {
  if (mix == "repeated") return Number((row * 7 + col * 13) % 100);
  if (mix == "decimals") {
    const long k = (row * 31 + col * 17) % 1000;
    return Number(k) + u"." + Number(k % 97);
  }
  return Number(row * kColumns + col);
}

// The measurer the viewer uses, counting the texts it is asked for.
class CountingGdiMeasurer final : public TextMeasurer {
 public:
  explicit CountingGdiMeasurer(HDC dc) : gdi_(dc) {}
  std::int32_t Width(std::u16string_view text) override {
    ++calls;
    return gdi_.Width(text);
  }
  long calls = 0;

 private:
  GdiTextMeasurer gdi_;
};

// A memory device context with the viewer's default font selected, as the list's is in a pass.
class MeasuringDc {
 public:
  MeasuringDc()
      : dc_(CreateCompatibleDC(nullptr)),
        font_(CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Segoe UI")),
        previous_(SelectObject(dc_, font_)) {}
  ~MeasuringDc() {
    SelectObject(dc_, previous_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }
  MeasuringDc(const MeasuringDc&) = delete;
  MeasuringDc& operator=(const MeasuringDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_;
};

void TimeMix(const std::string& mix, long rows, int runs, HDC dc) {
  TCellRows cells(static_cast<std::size_t>(rows));
  for (long row = 0; row < rows; ++row) {
    for (long col = 0; col < kColumns; ++col) cells[row].push_back(Cell(mix, row, col));
  }
  std::vector<std::int32_t> visible(static_cast<std::size_t>(rows));
  for (long row = 0; row < rows; ++row) visible[row] = static_cast<std::int32_t>(row);
  std::vector<std::u16string> headers;
  for (int col = 0; col < kColumns; ++col) headers.push_back(u"@a" + Number(col));
  const std::vector<std::int32_t> widths(kColumns, 100);
  TColumnFitSettings settings;  // the defaults at 96 DPI

  std::vector<double> times;
  long calls = 0;
  for (int run = 0; run < runs; ++run) {
    CountingGdiMeasurer measurer(dc);
    const Stopwatch watch;
    const TColumnFitResult fit = FitColumns(widths, headers, cells, visible, settings, measurer);
    times.push_back(watch.Seconds());
    calls = measurer.calls;
    if (fit.newWidths.size() != kColumns) Print("unexpected result\n");
  }
  Print("%-9s %ld x %d cells: %8.1f ms, %ld texts measured\n", mix.c_str(), rows, kColumns,
        Median(times) * 1000.0, calls);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = 5;
  long rows = 200000;
  std::vector<std::string> mixes;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--runs" && i + 1 < argc) {
      runs = _wtoi(argv[++i]);
    } else if (arg == L"--rows" && i + 1 < argc) {
      rows = _wtol(argv[++i]);
    } else {
      mixes.emplace_back(arg.begin(), arg.end());
    }
  }
  if (mixes.empty()) mixes = {"repeated", "decimals", "distinct"};

  const MeasuringDc dc;
  Print("FitColumns, %d-bit, median of %d runs\n", static_cast<int>(sizeof(void*) * 8), runs);
  for (const std::string& mix : mixes) TimeMix(mix, rows, runs, dc.get());
  return 0;
}
