/*
 * Collects the real and CPU time of every plain, successful run, keyed by the name before its last
 * '/' and the number after it. Once all benchmarks have run, it prints for each group the
 * median-time ratio of each size to the next smaller one. Google Benchmark's aggregates are
 * skipped, and the medians are computed here instead. The std::map keys keep groups in name order
 * and sizes ascending, whatever order they ran in.
 */
#include "bench/support/SizeRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace quorin {
namespace {

// Keeps the real time of every plain run by benchmark family and size, and passes everything on to
// the console reporter.
class SizeRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const std::size_t slash = name.rfind('/');
      // Names without a '/' have no size and are left out of the ratios.
      if (slash == std::string::npos) continue;
      const std::string family = name.substr(0, slash);
      const long long size = std::atoll(name.c_str() + slash + 1);
      Times& times = times_[family][size];
      times.real.push_back(run.GetAdjustedRealTime());
      times.cpu.push_back(run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    for (const auto& [family, sizes] : times_) {
      const Times* previous = nullptr;
      long long previousSize = 0;
      for (const auto& [size, times] : sizes) {
        if (previous != nullptr) {
          std::printf("%s: %lld -> %lld (size ratio %.2f): time ratio %.2f real, %.2f CPU\n", family.c_str(),
                      previousSize, size, static_cast<double>(size) / static_cast<double>(previousSize),
                      Ratio(times.real, previous->real), Ratio(times.cpu, previous->cpu));
        }
        previous = &times;
        previousSize = size;
      }
    }
  }

 private:
  struct Times {
    std::vector<double> real;
    std::vector<double> cpu;
  };

  static double Ratio(const std::vector<double>& later, const std::vector<double>& earlier) {
    const double base = Median(earlier);
    // A zero base median gives a ratio of 0 instead of a division by zero.
    return base > 0 ? Median(later) / base : 0;
  }

  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the middle two: {4, 1, 3, 2} sorts to 1 2 3 4 and gives 2.5. Every
    // Times here holds at least one value.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  }

  std::map<std::string, std::map<long long, Times>> times_;
};

}  // namespace

int RunBenchmarksWithSizeRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SizeRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

}  // namespace quorin
