#ifndef ARRAYCNV_REFERENCE_PROGRESS_BAR_H
#define ARRAYCNV_REFERENCE_PROGRESS_BAR_H

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace arraycnv {

// A one-line progress bar on standard error for a step of `total` units, redrawn when the
// whole percentage changes (only its final state when standard error is not a terminal);
// silent when disabled. advance() may be called from any thread.
class ProgressBar {
public:
    ProgressBar(std::string label, long long total, bool enabled);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Records n more units done.
    void advance(long long n = 1);
    // Draws the bar at 100% with the elapsed time and ends its line (also done on destruction).
    void finish();

private:
    void draw(long long done);

    std::string label_;
    long long total_;
    bool enabled_;
    bool redraw_;
    bool finished_ = false;
    std::atomic<long long> done_{0};
    std::atomic<int> shownPercent_{-1};
    std::mutex drawing_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace arraycnv

#endif
