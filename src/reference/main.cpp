/*
 * Command-line entry point that parses the arguments and then either prints the help text or
 * builds a reference, all inside the function handed to RunCompanionTool.
 */
#include <iostream>
#include <string>
#include <vector>

#include "reference/reference_builder.h"
#include "reference/reference_options.h"
#include "tool/companion_tool.h"

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-reference", [&] {
        const ReferenceCommand command =
            ParseReferenceArguments(std::vector<std::string>(argv + 1, argv + argc));
        if (command.help) {
            std::cout << ReferenceHelpText();
            return 0;
        }
        BuildReference(command.settings);
        return 0;
    });
}
