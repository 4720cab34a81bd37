#include <iostream>
#include <string>
#include <vector>

#include "builder/reference_builder.h"
#include "builder/reference_options.h"
#include "tool/companion_tool.h"
#include "tool/tool_version.h"

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-reference", [&] {
        // A build takes minutes and hundreds of megabytes: it is never what a bare command
        // asks for.
        if (argc < 2) {
            std::cerr << ReferenceHelpText();
            return 1;
        }
        const ReferenceCommand command = ParseReferenceArguments(
            std::vector<std::string>(argv + 1, argv + argc));
        if (command.help) {
            std::cout << ReferenceHelpText();
            return 0;
        }
        if (command.version) {
            std::cout << VersionText("arraycnv-reference");
            return 0;
        }
        BuildReference(command.settings);
        return 0;
    });
}
