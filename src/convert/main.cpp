/*
 * Parses the arguments inside the callable handed to RunCompanionTool, so that parsing and
 * conversion both run under it; help is answered before version, and either returns 0 without
 * converting.
 */
#include <iostream>

#include "convert/convert_command.h"
#include "tool/companion_tool.h"
#include "tool/tool_version.h"

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-convert", [&] {
        const ConvertOptions options = ParseConvertOptions(argc, argv);
        if (options.help) {
            std::cout << ConvertUsage(options.command);
            return 0;
        }
        if (options.version) {
            std::cout << VersionText("arraycnv-convert");
            return 0;
        }
        return RunConvert(options);
    });
}
