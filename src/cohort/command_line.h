#ifndef ARRAYCNV_COHORT_COMMAND_LINE_H
#define ARRAYCNV_COHORT_COMMAND_LINE_H

#include <string>
#include <vector>

#include "cli/option_table.h"

namespace arraycnv {

// Parses a command's arguments (args[0], the command's name, is skipped) through table, the
// arguments that are no option (input files; "-" alone is one) going into inputs in order.
// Throws UsageError for an unknown option or a missing or bad value.
void ParseCommandArguments(OptionTable& table, const std::vector<std::string>& args,
                           std::vector<std::string>& inputs);

// Throws UsageError unless exactly `count` input files were given, naming what they are.
void RequireInputs(const std::vector<std::string>& inputs, std::size_t count, const char* what);

}  // namespace arraycnv

#endif
