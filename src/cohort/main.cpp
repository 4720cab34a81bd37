/*
 * Picks the command named by the first argument and hands it the whole argument list, its own name
 * included. The lambda's return value is the status, and usage errors are thrown out of it to
 * RunCompanionTool.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cohort/cohort_command.h"
#include "tool/companion_tool.h"
#include "tool/option_values.h"
#include "tool/tool_version.h"

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-cohort", [&] {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.empty()) throw UsageError("a command is required");
        if (args[0] == "-h" || args[0] == "--help") {
            std::cout << CohortUsage();
            return 0;
        }
        if (args[0] == "--version") {
            std::cout << VersionText("arraycnv-cohort");
            return 0;
        }
        const CohortCommand* command = FindCohortCommand(args[0]);
        if (command == nullptr) throw UsageError("unknown command '" + args[0] + "'");
        // Help anywhere after the command wins over running it, even among otherwise invalid
        // arguments.
        for (const std::string& arg : args)
            if (arg == "-h" || arg == "--help") {
                std::cout << command->usage();
                return 0;
            }
        return command->run(args);
    });
}
