// The main of every benchmark program: the usual console report, then the ratios that answer the
// program's question. Benchmarks are named family/size[/case]. For each family and case run at
// several sizes: the time at each size against the time at the size before, next to the ratio of
// the sizes (for 2x the input a linear step shows about 2, a quadratic one about 4). For each pair
// of families named: the first's time against the second's at the same size and case. With
// repetitions, the medians are compared.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace quorin {

// (numerator, denominator) family names, such as {"BM_Quorin", "BM_Pugixml"}.
using RatioPairs = std::vector<std::pair<std::string, std::string>>;

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(RatioPairs pairs = {});

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Timing {
    std::string family;
    std::string caseName;  // the arguments after the size, "" or "/0"
    double size;
    double seconds;        // real time of one iteration
  };
  void Note(const Run& run);
  std::vector<std::string> SizeRatioLines() const;
  std::vector<std::string> PairRatioLines() const;

  RatioPairs pairs_;
  std::vector<Timing> timings_;  // in the order the benchmarks ran
};

// Runs the benchmarks selected on the command line (the flags of BENCHMARK_MAIN) with a
// RatioReporter.
int RunWithRatios(int argc, char** argv, RatioPairs pairs = {});

}  // namespace quorin
