#ifndef ARRAYCNV_COHORT_COMMAND_LINE_H
#define ARRAYCNV_COHORT_COMMAND_LINE_H

#include <string>
#include <vector>

namespace arraycnv {

// Walks the arguments of a subcommand: options with their values, and words that are not
// options (input files).
class CommandLine {
public:
    explicit CommandLine(const std::vector<std::string>& args) : args_(args) {}

    // Takes the next argument; false when none is left.
    bool next(std::string& arg);
    // Takes the argument after option as its value; throws UsageError when there is none.
    std::string value(const std::string& option);
    // True for an argument that names an option ("-o", "--min-length"); "-" alone is a file.
    static bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 1;
};

// Throws UsageError for an option the command does not know.
[[noreturn]] void UnknownOption(const std::string& option);

// Throws UsageError unless exactly `count` input files were given, naming what they are.
void RequireInputs(const std::vector<std::string>& inputs, std::size_t count, const char* what);

}  // namespace arraycnv

#endif
