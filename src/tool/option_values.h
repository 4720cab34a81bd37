#ifndef ARRAYCNV_TOOL_OPTION_VALUES_H
#define ARRAYCNV_TOOL_OPTION_VALUES_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace arraycnv {

// A command line a companion tool cannot run: unknown option, missing or bad value. Its entry
// prints the message with a pointer to --help.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// Walks argv of a companion tool option by option.
class OptionCursor {
public:
    OptionCursor(int argc, char** argv) : argc_(argc), argv_(argv) {}

    // True while arguments remain.
    bool more() const { return next_ < argc_; }
    // Takes the next argument as an option name.
    std::string_view take() { return argv_[next_++]; }
    // Takes the argument after `flag` as its value; throws UsageError when there is none.
    std::string_view value(std::string_view flag);

private:
    int argc_;
    char** argv_;
    int next_ = 1;
};

// Option values parsed strictly (the whole text must be the number) and checked against an
// inclusive range; a failure throws UsageError naming the flag, the text and the range.
int IntValue(std::string_view flag, std::string_view text, int min, int max);
double DoubleValue(std::string_view flag, std::string_view text, double min, double max);
std::uint64_t Uint64Value(std::string_view flag, std::string_view text);

}  // namespace arraycnv

#endif
