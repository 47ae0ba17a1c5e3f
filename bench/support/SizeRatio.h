// A main for benchmarks that run one step at growing input sizes: after Google Benchmark's own
// table it prints, per benchmark, the ratio of its time at each size to its time at the size before
// (about 2 for a linear step at twice the input, about 4 for a quadratic one), by real time and by
// CPU time, which a machine busy with other work disturbs less.
#pragma once

namespace quorin {

// Runs the registered benchmarks with the usual command line and prints the ratios. Benchmarks are
// grouped by their name before the last "/"; with repetitions, the median of each size is used.
int RunBenchmarksWithSizeRatios(int argc, char** argv);

}  // namespace quorin
