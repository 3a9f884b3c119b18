#pragma once
// Times an operation of the plug-in against the direct device call that moves
// the same bytes, interleaved round by round so that both see the same load
// on the machine. The pipeline's overhead is the median of the per-round
// differences, which is far steadier than the difference of two separately
// measured benchmarks on a busy machine. Rounds are timed in the thread's
// CPU time, so that time spent preempted by other programs does not count.

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tavo::bench {

struct PairedFigures {
    double pluginNs = 0;    // median time of one plug-in operation
    double directNs = 0;    // median time of one direct device call
    double overheadNs = 0;  // median of (plug-in - direct) per round
};

namespace detail {

inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    return values[middle];
}

inline double ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

template <typename Operation>
double NanosecondsPerCall(Operation& operation, int batch) {
    const double start = ThreadCpuNs();
    for (int i = 0; i < batch; ++i) {
        operation();
    }
    return (ThreadCpuNs() - start) / batch;
}

}  // namespace detail

// `rounds` rounds of `batch` calls of each operation.
template <typename Plugin, typename Direct>
PairedFigures MeasurePaired(Plugin plugin, Direct direct, int batch, int rounds = 31) {
    std::vector<double> pluginTimes, directTimes, differences;
    for (int round = 0; round < rounds; ++round) {
        const double p = detail::NanosecondsPerCall(plugin, batch);
        const double d = detail::NanosecondsPerCall(direct, batch);
        pluginTimes.push_back(p);
        directTimes.push_back(d);
        differences.push_back(p - d);
    }
    return {detail::Median(pluginTimes), detail::Median(directTimes), detail::Median(differences)};
}

}  // namespace tavo::bench
