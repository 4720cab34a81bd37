#include <iostream>

#include "tool/companion_tool.h"
#include "tool/tool_version.h"

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-cohort", [&] {
        if (argc == 2 && std::string_view(argv[1]) == "--version") {
            std::cout << VersionText("arraycnv-cohort");
            return 0;
        }
        std::cerr << "Usage: arraycnv-cohort COMMAND [options]\n";
        return 1;
    });
}
