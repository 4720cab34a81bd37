#include "cohort/command_line.h"

#include "tool/option_values.h"

namespace arraycnv {

bool CommandLine::next(std::string& arg) {
    if (next_ >= args_.size()) return false;
    arg = args_[next_++];
    return true;
}

std::string CommandLine::value(const std::string& option) {
    if (next_ >= args_.size()) throw UsageError("option " + option + " needs a value");
    return args_[next_++];
}

void UnknownOption(const std::string& option) {
    throw UsageError("unknown option '" + option + "'");
}

void RequireInputs(const std::vector<std::string>& inputs, std::size_t count, const char* what) {
    if (inputs.size() == count) return;
    throw UsageError("expected " + std::string(what) + ", got " + std::to_string(inputs.size()) +
                     (inputs.size() == 1 ? " file" : " files"));
}

}  // namespace arraycnv
