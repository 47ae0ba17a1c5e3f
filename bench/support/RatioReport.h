// Console output of a benchmark program followed by the ratios that answer its question: for each
// benchmark, the time at each size against the time at the previous size (how the cost grows), and
// for each pair of benchmarks named, the first's time against the second's at the same size.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace quorin {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // `pairs`: (numerator, denominator) benchmark names, such as {"BM_Quorin", "BM_Pugixml"}.
  explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Timing {
    std::string name;  // the benchmark's name without its argument
    std::string arg;
    double seconds;    // real time of one iteration; the median when there are repetitions
  };
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::vector<Timing> timings_;
};

// Runs the benchmarks selected on the command line with a RatioReporter; the body of main.
int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs);

}  // namespace quorin
