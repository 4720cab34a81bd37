#ifndef ARRAYCNV_TOOL_PROGRESS_BAR_H
#define ARRAYCNV_TOOL_PROGRESS_BAR_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace arraycnv {

// What a progress bar counts: work items (markers, samples) or bytes of an input file.
enum class ProgressUnit { kItems, kBytes };

// Progress of one long step on standard error, with the time left at the pace so far when the
// total is known. On a terminal one bar is redrawn in place
// when the shown figure changes; elsewhere (a log file) one line is written per tenth of the
// work, so logs stay short. Silent when disabled. advance() and update() may be called from
// any thread and are cheap when nothing is redrawn.
class ProgressBar {
public:
    // total <= 0 means the amount of work is not known (a pipe): only what is done is shown.
    ProgressBar(std::string label, std::int64_t total, bool enabled,
                ProgressUnit unit = ProgressUnit::kItems);
    // Ends a bar that was not finished (a step that failed) without claiming it completed.
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Records n more units done.
    void advance(std::int64_t n = 1);
    // Records that `done` units are done in all.
    void update(std::int64_t done);
    // Draws the final state (the total, or what was done when the total is not known) with
    // the elapsed time and ends the line. Later calls do nothing.
    void finish();
    // As finish(), after update(done).
    void finish(std::int64_t done);

private:
    // Step of the display that `done` falls in; the bar is redrawn when it changes.
    std::int64_t step(std::int64_t done) const;
    void show(std::int64_t done);
    void draw(std::int64_t done, bool final);

    std::string label_;
    std::int64_t total_;
    bool enabled_;
    bool terminal_;
    ProgressUnit unit_;
    std::atomic<std::int64_t> done_{0};
    std::atomic<std::int64_t> shownStep_{-1};
    bool finished_ = false;
    bool drawn_ = false;
    std::size_t drawnWidth_ = 0;  // characters of the text last drawn
    std::mutex drawing_;
    std::chrono::steady_clock::time_point start_;
};

// Size of the file at path in bytes, or -1 when it is not a regular file.
std::int64_t FileSize(const std::string& path);

}  // namespace arraycnv

#endif
