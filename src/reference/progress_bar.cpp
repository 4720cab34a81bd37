/*
 * Draws a one-line text bar on standard error. advance() adds to an atomic counter and takes the
 * drawing lock only when the whole percentage differs from the one last shown, while finish()
 * draws the closing state and the elapsed time. Both go through draw().
 */
#include "reference/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace arraycnv {

namespace {

constexpr int kBarWidth = 30;

}  // namespace

// A total below 1 becomes 1, because draw() and advance() divide by it.
ProgressBar::ProgressBar(std::string label, long long total, bool enabled)
    : label_(std::move(label)),
      total_(total > 0 ? total : 1),
      enabled_(enabled),
      redraw_(enabled && ::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()) {
    if (redraw_) draw(0);
}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::advance(long long n) {
    const long long done = done_.fetch_add(n) + n;
    if (!redraw_) return;
    if (static_cast<int>(100 * done / total_) == shownPercent_) return;
    std::lock_guard<std::mutex> lock(drawing_);
    draw(done);
}

void ProgressBar::finish() {
    if (!enabled_ || finished_) return;
    std::lock_guard<std::mutex> lock(drawing_);
    // Set before draw(), which otherwise skips a percentage already shown, such as 100.
    finished_ = true;
    draw(total_);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(stderr, " %.1f s\n", seconds);
    std::fflush(stderr);
}

void ProgressBar::draw(long long done) {
    if (done > total_) done = total_;
    const int percent = static_cast<int>(100 * done / total_);
    if (percent == shownPercent_ && !finished_) return;
    shownPercent_ = percent;
    // For 45 of 200 units this gives 6 marks and 24 spaces, at 22%.
    const int filled = static_cast<int>(kBarWidth * done / total_);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), ' ');
    std::fprintf(stderr, "\r%-28s [%s] %3d%%", label_.c_str(), bar.c_str(), percent);
    std::fflush(stderr);
}

}  // namespace arraycnv
