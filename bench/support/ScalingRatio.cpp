/*
 * Prints Google Benchmark's console report and then, for each benchmark family, the time ratio
 * between successive sizes. ReportRuns forwards each batch to the console reporter and keeps one
 * time per size through Note. Finalize prints the ratios only after the console report is
 * finished. Families and their sizes keep the order in which they first ran.
 */
#include "bench/support/ScalingRatio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

namespace quorin {
namespace {

// One benchmark's times by size, in the order the sizes ran.
struct Family {
  std::string name;
  std::vector<std::pair<double, double>> sizeAndTime;
  bool hasMedians = false;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) Note(run);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Family& family : families_) PrintRatios(family);
  }

 private:
  void Note(const Run& run) {
    // Runs without arguments carry no size to compare.
    if (run.error_occurred || run.run_name.args.empty()) return;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type == Run::RT_Aggregate && !median) return;
    Family& family = FamilyNamed(run.run_name.function_name);
    if (median && !family.hasMedians) {
      // The repetitions of this size came first: the median replaces them.
      family.hasMedians = true;
      family.sizeAndTime.clear();
    }
    // Once a family has medians, its plain repetitions are dropped, so each size contributes only
    // its median.
    if (family.hasMedians != median) return;
    // strtod stops at the first '/', so the arguments "1000/2" give a size of 1000.
    const double size = std::strtod(run.run_name.args.c_str(), nullptr);
    const double time = run.GetAdjustedRealTime();
    if (!family.sizeAndTime.empty() && family.sizeAndTime.back().first == size) {
      family.sizeAndTime.back().second = time;  // a later repetition of the same size
    } else {
      family.sizeAndTime.emplace_back(size, time);
    }
  }

  Family& FamilyNamed(const std::string& name) {
    for (Family& family : families_) {
      if (family.name == name) return family;
    }
    families_.push_back({name, {}, false});
    return families_.back();
  }

  static void PrintRatios(const Family& family) {
    for (std::size_t i = 1; i < family.sizeAndTime.size(); ++i) {
      const auto [size0, time0] = family.sizeAndTime[i - 1];
      const auto [size1, time1] = family.sizeAndTime[i];
      // A zero size or time before would divide by zero, so that step is skipped.
      if (size0 <= 0 || time0 <= 0) continue;
      // Sizes 1000 then 2000 at 3 ms then 6.2 ms print "x2.00: time x2.07".
      std::printf("%s: %.0f -> %.0f (x%.2f): time x%.2f\n", family.name.c_str(), size0, size1, size1 / size0,
                  time1 / time0);
    }
  }

  std::vector<Family> families_;
};

}  // namespace

int RunBenchmarksWithRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace quorin
