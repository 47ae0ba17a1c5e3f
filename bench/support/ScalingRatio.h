// A main for benchmarks that show how a cost grows: after the usual console report it prints, for
// every benchmark run at several sizes, the ratio of its time at each size to its time at the size
// before, next to the ratio of the sizes. For 2x the input a linear step shows about 2, a quadratic
// one about 4.
#pragma once

namespace quorin {

// Runs the registered benchmarks as BENCHMARK_MAIN does (the same flags), then prints the ratios.
// With repetitions, the medians are compared.
int RunBenchmarksWithRatios(int argc, char** argv);

}  // namespace quorin
