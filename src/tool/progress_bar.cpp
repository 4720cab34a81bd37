/*
 * Shows progress on standard error, redrawing one line on a terminal and writing separate lines to
 * a log. Reports from advance() and update() pass through show(), which reduces the amount done to
 * a coarse step and draws only when that step grows. The mutex guards drawing and the finished
 * state, so threads can report together and nothing is drawn after finish().
 */
#include "tool/progress_bar.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "tool/time_left.h"

namespace arraycnv {

namespace {

constexpr int kBarWidth = 40;
constexpr std::int64_t kMiB = std::int64_t{1} << 20;

// Amount of work per display step when the total is not known: on a terminal, and in a log.
std::int64_t UnsizedStep(ProgressUnit unit, bool terminal) {
    // A log gets a line per 1024 MiB, a terminal a redraw per MiB.
    if (unit == ProgressUnit::kBytes) return terminal ? kMiB : 1024 * kMiB;
    return terminal ? 1000 : 1000000;
}

}  // namespace

ProgressBar::ProgressBar(std::string label, std::int64_t total, bool enabled, ProgressUnit unit)
    : label_(std::move(label)),
      total_(total),
      enabled_(enabled),
      terminal_(enabled && ::isatty(STDERR_FILENO) == 1),
      unit_(unit),
      start_(std::chrono::steady_clock::now()) {
    if (terminal_) show(0);
}

ProgressBar::~ProgressBar() {
    // A bar left unfinished, for example by an exception, still ends its line so that the next
    // message starts on a fresh one. Log lines are already ended.
    if (enabled_ && !finished_ && terminal_ && drawn_) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
}

void ProgressBar::advance(std::int64_t n) {
    if (!enabled_) return;
    // fetch_add returns the amount before the addition, so adding n gives the total this very call
    // reached, whatever other threads add meanwhile.
    show(done_.fetch_add(n) + n);
}

void ProgressBar::update(std::int64_t done) {
    if (!enabled_) return;
    done_ = done;
    show(done);
}

void ProgressBar::finish() {
    if (!enabled_) return;
    std::lock_guard<std::mutex> lock(drawing_);
    if (finished_) return;
    finished_ = true;
    // With a known total the closing line shows it in full, whatever was counted; otherwise it
    // shows the amount done.
    draw(total_ > 0 ? total_ : done_.load(), true);
    std::fflush(stderr);
}

void ProgressBar::finish(std::int64_t done) {
    // The amount given here reaches the closing line only when the total is not known.
    update(done);
    finish();
}

// With a known total, steps are thousandths on a terminal and tenths in a log: 500 of 2000 is 250
// thousandths, so step 250 or step 2.
std::int64_t ProgressBar::step(std::int64_t done) const {
    if (total_ <= 0) return done / UnsizedStep(unit_, terminal_);
    const std::int64_t permille = std::min<std::int64_t>(
        1000, std::max<std::int64_t>(0, done) * 1000 / total_);
    return terminal_ ? permille : permille / 100;
}

void ProgressBar::show(std::int64_t done) {
    // In a log the complete state is written once, by finish(), with the time taken.
    if (!terminal_ && total_ > 0 && done >= total_) return;
    const std::int64_t s = step(done);
    // This test without the lock keeps frequent reports cheap; it is repeated under the lock
    // because another thread may have drawn in between.
    if (s <= shownStep_.load()) return;
    std::lock_guard<std::mutex> lock(drawing_);
    // Threads may arrive out of order: only a step beyond the one shown is drawn.
    if (finished_ || s <= shownStep_.load()) return;
    shownStep_ = s;
    draw(done, false);
}

// Both callers hold the mutex, which the width and drawn state rely on.
void ProgressBar::draw(std::int64_t done, bool final) {
    const char* start = terminal_ ? "\r" : "";
    std::string text = label_;
    char number[64];
    if (total_ > 0) {
        // An amount above the total would fill more than the bar's width, and the unsigned count
        // of dots would wrap round.
        done = std::clamp<std::int64_t>(done, 0, total_);
        const std::int64_t permille = done * 1000 / total_;
        // 500 of 2000 gives 250 thousandths, which is 10 of the 40 places and 25.0%.
        const auto filled = static_cast<std::size_t>(permille * kBarWidth / 1000);
        text += " [";
        text.append(filled, '#');
        text.append(kBarWidth - filled, '.');
        std::snprintf(number, sizeof number, "] %5.1f%%", static_cast<double>(permille) / 10.0);
        text += number;
        if (unit_ == ProgressUnit::kBytes)
            std::snprintf(number, sizeof number, " %.0f MiB",
                          static_cast<double>(done) / static_cast<double>(kMiB));
        else
            std::snprintf(number, sizeof number, " %lld/%lld", static_cast<long long>(done),
                          static_cast<long long>(total_));
        text += number;
    } else if (unit_ == ProgressUnit::kBytes) {
        std::snprintf(number, sizeof number, " %.0f MiB read",
                      static_cast<double>(done) / static_cast<double>(kMiB));
        text += number;
    } else {
        std::snprintf(number, sizeof number, " %lld done", static_cast<long long>(done));
        text += number;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (final) {
        std::snprintf(number, sizeof number, " %.1f s", seconds);
        // A negative estimate means there is none to show, so the text then ends after the amount.
        text += number;
    } else if (const double left = SecondsLeft(seconds, done, total_); left >= 0) {
        text += " " + ClockText(left) + " left";
    }
    const bool endLine = final || !terminal_;
    // A shorter text redrawn in place (the time left shrinks) must cover the longer one.
    const std::size_t width = text.size();
    if (terminal_ && width < drawnWidth_) text.append(drawnWidth_ - width, ' ');
    // Stores the width without the padding: going from 60 to 55 characters adds 5 spaces once, and
    // the next redraw only has to cover 55.
    drawnWidth_ = width;
    std::fprintf(stderr, "%s%s%s", start, text.c_str(), endLine ? "\n" : "");
    std::fflush(stderr);
    drawn_ = true;
}

// Gives -1 when the path cannot be examined or is not a regular file, such as a pipe; as a total,
// that makes the bar treat the amount of work as unknown.
std::int64_t FileSize(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

}  // namespace arraycnv
