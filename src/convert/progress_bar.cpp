/*
 * Shows on standard error how much of an input has been read. update turns the byte count into a
 * step and calls draw only when that differs from shown_; finish clears shown_ to force a last
 * drawing. The size of a step depends on whether the total is known and whether standard error is
 * a terminal.
 */
#include "convert/progress_bar.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace arraycnv {
namespace {

constexpr int kBarWidth = 40;
constexpr std::int64_t kMiB = std::int64_t{1} << 20;

}  // namespace

ProgressBar::ProgressBar(std::string label, std::int64_t totalBytes, bool enabled)
    : label_(std::move(label)), total_(totalBytes), enabled_(enabled),
      terminal_(isatty(STDERR_FILENO) != 0) {}

void ProgressBar::update(std::int64_t doneBytes) {
    if (!enabled_) return;
    int step;
    int permille = 0;
    if (total_ > 0) {
        // Capped, so a count beyond the total stays at 100% and the bar within its width.
        permille = static_cast<int>(std::min<std::int64_t>(1000, doneBytes * 1000 / total_));
        // In a log 250 and 299 permille are both step 2 and share one line.
        step = terminal_ ? permille : permille / 100;
    } else {
        // Without a total, a step is 1 MiB on a terminal and 1024 MiB in a log.
        step = static_cast<int>(doneBytes / (terminal_ ? kMiB : 1024 * kMiB));
    }
    if (step == shown_) return;
    shown_ = step;
    draw(doneBytes, permille);
}

void ProgressBar::finish(std::int64_t doneBytes) {
    if (!enabled_) return;
    shown_ = -1;
    update(total_ > 0 ? total_ : doneBytes);
    if (terminal_) std::fputc('\n', stderr);
    std::fflush(stderr);
}

void ProgressBar::draw(std::int64_t doneBytes, int permille) {
    const double mib = static_cast<double>(doneBytes) / static_cast<double>(kMiB);
    const char* start = terminal_ ? "\r" : "";
    const char* end = terminal_ ? "" : "\n";
    if (total_ > 0) {
        // Rounds down: 505 permille fills 20 of 40 places.
        const int filled = permille * kBarWidth / 1000;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
        std::fprintf(stderr, "%s%s [%s] %5.1f%% %.0f MiB%s", start, label_.c_str(), bar.c_str(),
                     permille / 10.0, mib, end);
    } else {
        std::fprintf(stderr, "%s%s %.0f MiB read%s", start, label_.c_str(), mib, end);
    }
    std::fflush(stderr);
}

// The -1 for a pipe or a failed stat puts ProgressBar into its unsized form.
std::int64_t FileSize(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

}  // namespace arraycnv
