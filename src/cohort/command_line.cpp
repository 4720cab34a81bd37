/*
 * Turns a command's argument list into option values, stored through the option table, and a list
 * of input files whose number the command checks afterwards.
 */
#include "cohort/command_line.h"

#include "tool/option_values.h"

namespace arraycnv {

void ParseCommandArguments(OptionTable& table, const std::vector<std::string>& args,
                           std::vector<std::string>& inputs) {
    table.operands([&inputs](std::string_view input) { inputs.emplace_back(input); });
    std::vector<const char*> argv;
    // These pointers borrow the strings of args, which must stay unchanged until parse returns.
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    table.parse(static_cast<int>(argv.size()), argv.data(), 1);
}

// With count 2 and one input, the message ends "got 1 file".
void RequireInputs(const std::vector<std::string>& inputs, std::size_t count, const char* what) {
    if (inputs.size() == count) return;
    throw UsageError("expected " + std::string(what) + ", got " + std::to_string(inputs.size()) +
                     (inputs.size() == 1 ? " file" : " files"));
}

}  // namespace arraycnv
