/*
 * Extends the console reporter: each batch of runs is printed as the usual table, then the real
 * time of the run that stands for each benchmark is kept with its family, size and case suffix.
 * Finalize prints ratio lines from those timings: each size against the previous size of the same
 * benchmark, and, for each configured pair of families, one family's time over the other's at
 * equal size and case. RunWithRatios runs the benchmarks through this reporter.
 */
#include "bench/support/RatioReport.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace quorin {
namespace {

// The size is the first argument; a named argument ("rows:1000") counts by its value.
double ParseSize(const std::string& arg) {
  const std::size_t colon = arg.find(':');
  // Parses from just after the first colon, or from the start if there is none: "1000" and
  // "rows:1000" both give 1000.
  return std::strtod(arg.c_str() + (colon == std::string::npos ? 0 : colon + 1), nullptr);
}

// The one run of a benchmark that stands for it: the median of repetitions, or the only run.
bool StandsForItsBenchmark(const RatioReporter::Run& run) {
  if (run.run_type == RatioReporter::Run::RT_Aggregate) return run.aggregate_name == "median";
  // With more than one repetition the individual runs are skipped, so only their median aggregate
  // is kept.
  return run.repetitions <= 1;
}

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...) {
  char text[512];
  va_list values;
  va_start(values, format);
  // Output longer than 511 characters is cut short by vsnprintf.
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  return text;
}

}  // namespace

// Colours only on a terminal, so that a saved report stays plain text.
RatioReporter::RatioReporter(RatioPairs pairs)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), pairs_(std::move(pairs)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) Note(run);
}

void RatioReporter::Note(const Run& run) {
  if (run.error_occurred || run.iterations == 0 || run.run_name.args.empty() || !StandsForItsBenchmark(run)) return;
  const std::string& args = run.run_name.args;
  const std::size_t slash = args.find('/');
  Timing timing;
  timing.family = run.run_name.function_name;
  // For args "1000/threads:2" the case is "/threads:2", slash included, and the size is 1000.
  // GetAdjustedRealTime is in the run's time unit, so dividing by that unit's multiplier gives
  // seconds.
  timing.caseName = slash == std::string::npos ? std::string() : args.substr(slash);
  timing.size = ParseSize(args.substr(0, slash));
  timing.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  timings_.push_back(std::move(timing));
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::vector<std::string> lines = SizeRatioLines();
  for (std::string& line : PairRatioLines()) lines.push_back(std::move(line));
  if (lines.empty()) return;
  std::printf("\nRatios (real time):\n");
  for (const std::string& line : lines) std::printf("  %s\n", line.c_str());
  std::fflush(stdout);
}

std::vector<std::string> RatioReporter::SizeRatioLines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < timings_.size(); ++i) {
    const Timing& b = timings_[i];
    // The latest earlier size of the same family and case.
    const Timing* a = nullptr;
    // Walks back from i, so the match is the nearest earlier timing: sizes 10000, 20000 and 40000
    // yield 10000 -> 20000 and 20000 -> 40000, not 10000 -> 40000.
    for (std::size_t j = i; j-- > 0;) {
      const Timing& t = timings_[j];
      if (t.family == b.family && t.caseName == b.caseName && t.size != b.size) {
        a = &t;
        break;
      }
    }
    if (a == nullptr || a->size <= 0 || a->seconds <= 0) continue;
    lines.push_back(Format("%s%s: %.0f -> %.0f (input x%.2f): time x%.2f", b.family.c_str(), b.caseName.c_str(),
                           a->size, b.size, b.size / a->size, b.seconds / a->seconds));
  }
  return lines;
}

std::vector<std::string> RatioReporter::PairRatioLines() const {
  std::vector<std::string> lines;
  for (const auto& [top, bottom] : pairs_) {
    for (const Timing& a : timings_) {
      if (a.family != top) continue;
      for (const Timing& b : timings_) {
        // Each top timing is paired with every bottom timing of equal size and case; a bottom time
        // of zero or less is skipped because it is the divisor.
        if (b.family != bottom || b.size != a.size || b.caseName != a.caseName || b.seconds <= 0) continue;
        lines.push_back(Format("%s / %s at %.0f%s: %.2f", top.c_str(), bottom.c_str(), a.size, a.caseName.c_str(),
                               a.seconds / b.seconds));
      }
    }
  }
  return lines;
}

int RunWithRatios(int argc, char** argv, RatioPairs pairs) {
  benchmark::Initialize(&argc, argv);
  // Initialize strips the flags it knows; anything left is reported, and the program exits with 1
  // before any benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace quorin
