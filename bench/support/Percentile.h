// The statistic the frame benchmarks report: a percentile of a run's samples.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

/// The sample at fraction `p` (0 to 1) of the sorted samples, the nearest rank; `values` is not empty.
inline double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

} // namespace bench
