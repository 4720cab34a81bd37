/*
 * Starts arraycnv-family inside the callback handed to RunCompanionTool, option parsing included.
 * Help is answered before version, and without either the result of RunFamily goes back to
 * RunCompanionTool.
 */
#include <iostream>

#include "family/family_options.h"
#include "family/family_run.h"
#include "tool/companion_tool.h"
#include "tool/tool_version.h"

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-family", [&] {
        const FamilyOptions options = ParseFamilyOptions(argc, argv);
        if (options.help) {
            WriteFamilyUsage(std::cout);
            return 0;
        }
        if (options.version) {
            std::cout << VersionText("arraycnv-family");
            return 0;
        }
        return RunFamily(options, std::cout, std::cerr);
    });
}
