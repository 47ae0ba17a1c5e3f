#include "bench/support/RatioReport.h"

#include <cstdio>
#include <cstdlib>

namespace quorin {
namespace {

const RatioReporter::Run* FindMedianOrSingle(const std::vector<RatioReporter::Run>& runs) {
  for (const auto& run : runs)
    if (run.run_type == RatioReporter::Run::RT_Aggregate && run.aggregate_name == "median") return &run;
  for (const auto& run : runs)
    if (run.run_type == RatioReporter::Run::RT_Iteration && run.repetitions <= 1) return &run;
  return nullptr;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  const Run* run = FindMedianOrSingle(runs);
  if (!run || run->error_occurred || run->iterations == 0) return;
  const std::string& name = run->run_name.function_name;
  const std::string& arg = run->run_name.args;
  const double seconds = run->GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run->time_unit);
  timings_.push_back(Timing{name, arg, seconds});
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  bool header = false;
  auto line = [&](const std::string& text) {
    if (!header) std::printf("\nRatios (real time):\n");
    header = true;
    std::printf("  %s\n", text.c_str());
  };
  char text[256];
  for (std::size_t i = 1; i < timings_.size(); ++i) {
    const Timing& a = timings_[i - 1];
    const Timing& b = timings_[i];
    if (a.name != b.name) continue;
    const double sizeRatio = std::strtod(b.arg.c_str(), nullptr) / std::strtod(a.arg.c_str(), nullptr);
    std::snprintf(text, sizeof text, "%s: %s over %s (input x%.2f): time x%.2f", b.name.c_str(), b.arg.c_str(),
                  a.arg.c_str(), sizeRatio, b.seconds / a.seconds);
    line(text);
  }
  for (const auto& [top, bottom] : pairs_) {
    for (const Timing& a : timings_) {
      if (a.name != top) continue;
      for (const Timing& b : timings_) {
        if (b.name != bottom || b.arg != a.arg) continue;
        std::snprintf(text, sizeof text, "%s / %s at %s: %.2f", top.c_str(), bottom.c_str(), a.arg.c_str(),
                      a.seconds / b.seconds);
        line(text);
      }
    }
  }
}

int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace quorin
