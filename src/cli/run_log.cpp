/*
 * Builds each log line in full before taking the lock, then writes and flushes it under that lock.
 * Step timers send their figure through the same path when they are destroyed.
 */
#include "cli/run_log.h"

#include <chrono>
#include <cstdio>
#include <exception>

namespace arraycnv {
namespace {

double NowSeconds() {
    using Clock = std::chrono::steady_clock;
    // The steady clock has an arbitrary starting point but never runs backwards, so only the
    // difference of two readings means anything.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::string TwoDecimals(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

}  // namespace

void RunLog::write(LogLevel level, const std::string& text) const {
    if (!shows(level)) return;
    const char* kind = level == LogLevel::kError     ? "error: "
                       : level == LogLevel::kWarning ? "warning: "
                                                     : "";
    const std::string line = tool_ + ": " + kind + text + "\n";
    std::lock_guard lock(mutex_);
    *out_ << line << std::flush;
}

StepTimer::StepTimer(const RunLog& log, std::string step)
    : log_(log),
      step_(std::move(step)),
      start_(NowSeconds()),
      exceptionsAtStart_(std::uncaught_exceptions()) {}

StepTimer::~StepTimer() {
    // Comparing with the count at construction keeps a timer made while an exception is already
    // unwinding from calling a normal finish stopped.
    const bool stopped = std::uncaught_exceptions() > exceptionsAtStart_;
    log_.debug(step_ + ": " + (stopped ? "stopped after " : "") + TwoDecimals(seconds()) + " s");
}

double StepTimer::seconds() const { return NowSeconds() - start_; }

}  // namespace arraycnv
