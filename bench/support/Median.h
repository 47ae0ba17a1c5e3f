// The median of a benchmark's repeated timings (the upper one of an even count): one slow run, as
// a scheduler pause makes, does not move it.
#pragma once

#include <algorithm>
#include <vector>

namespace quorin {

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace quorin
