#ifndef ARRAYCNV_COHORT_COHORT_COMMAND_H
#define ARRAYCNV_COHORT_COHORT_COMMAND_H

#include <string>
#include <vector>

namespace arraycnv {

// One subcommand of arraycnv-cohort.
struct CohortCommand {
    const char* name;
    const char* summary;     // one line for the tool's own usage text
    std::string (*usage)();  // the command's help text
    // Runs the command on its arguments (args[0] is the command's name) and returns the exit
    // status. Throws UsageError on a bad command line, InputError on a bad input.
    int (*run)(const std::vector<std::string>& args);
};

// Every subcommand, in the order the usage text lists them.
const std::vector<CohortCommand>& CohortCommands();

// The command called name, or nullptr.
const CohortCommand* FindCohortCommand(const std::string& name);

// The tool's usage text: synopsis and the list of commands.
std::string CohortUsage();

}  // namespace arraycnv

#endif
