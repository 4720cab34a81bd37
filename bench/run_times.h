#ifndef ARRAYCNV_BENCH_RUN_TIMES_H
#define ARRAYCNV_BENCH_RUN_TIMES_H

#include <algorithm>
#include <chrono>
#include <vector>

namespace arraycnv::bench {

// Wall time in milliseconds of each of `repeats` runs of step.
template <typename Step>
std::vector<double> RunTimesMs(int repeats, Step step) {
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    return times;
}

// The fastest run: the one least disturbed by other work on the machine.
inline double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

inline double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace arraycnv::bench

#endif
