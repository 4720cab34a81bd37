#ifndef ARRAYCNV_BENCH_RUN_TIMES_H
#define ARRAYCNV_BENCH_RUN_TIMES_H

#include <algorithm>
#include <chrono>
#include <ctime>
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

// CPU time of the calling thread in milliseconds of each of `repeats` runs of step: on a
// shared machine less disturbed than wall time by other work (preemption does not count).
template <typename Step>
std::vector<double> CpuTimesMs(int repeats, Step step) {
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        const double start = now();
        step();
        times.push_back(now() - start);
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
