#ifndef ARRAYCNV_CLI_RUN_LOG_H
#define ARRAYCNV_CLI_RUN_LOG_H

#include <mutex>
#include <ostream>
#include <string>

namespace arraycnv {

// How much a run says on standard error.
enum class LogLevel { kError = 0, kWarning = 1, kInfo = 2, kDebug = 3 };

// One tool's messages: each a line "<tool>: <text>" (warnings "<tool>: warning: <text>",
// errors "<tool>: error: <text>"), written whole with a flush, so lines of several threads
// never mix. Messages above the chosen level are dropped.
class RunLog {
public:
    RunLog(std::string tool, std::ostream& out, LogLevel level = LogLevel::kInfo)
        : tool_(std::move(tool)), out_(&out), level_(level) {}

    void error(const std::string& text) const { write(LogLevel::kError, text); }
    void warning(const std::string& text) const { write(LogLevel::kWarning, text); }
    void info(const std::string& text) const { write(LogLevel::kInfo, text); }
    void debug(const std::string& text) const { write(LogLevel::kDebug, text); }

    // Writes text at level, when the level is shown.
    void write(LogLevel level, const std::string& text) const;
    bool shows(LogLevel level) const { return level <= level_; }
    void setLevel(LogLevel level) { level_ = level; }
    const std::string& tool() const { return tool_; }

private:
    std::string tool_;
    std::ostream* out_;
    LogLevel level_;
    mutable std::mutex mutex_;
};

// Times a step of a run from its construction to its destruction, then logs
// "<step>: <seconds> s" at debug level (the figure with two decimals). A step left by an
// exception is logged too, as "<step>: stopped after <seconds> s".
class StepTimer {
public:
    StepTimer(const RunLog& log, std::string step);
    ~StepTimer();
    StepTimer(const StepTimer&) = delete;
    StepTimer& operator=(const StepTimer&) = delete;

    // Seconds since the step started.
    double seconds() const;

private:
    const RunLog& log_;
    std::string step_;
    double start_;
    int exceptionsAtStart_;
};

}  // namespace arraycnv

#endif
