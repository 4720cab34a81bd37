#include <iostream>
#include <string>
#include <vector>

#include "convert/convert_command.h"
#include "tool/companion_tool.h"
#include "tool/tool_version.h"

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-convert", [&] {
        ConvertOptions options;
        const std::string problem =
            ParseConvertOptions(std::vector<std::string>(argv + 1, argv + argc), options);
        if (options.help) {
            std::cout << ConvertUsage(options.command);
            return 0;
        }
        if (options.version) {
            std::cout << VersionText("arraycnv-convert");
            return 0;
        }
        if (!problem.empty()) {
            std::cerr << "arraycnv-convert: " << problem << "\n\n" << ConvertUsage(options.command);
            return 1;
        }
        return RunConvert(options);
    });
}
