#include <iostream>

#include "family/family_options.h"
#include "family/family_run.h"
#include "tool/companion_tool.h"

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-family", [&] {
        const FamilyOptions options = ParseFamilyOptions(argc, argv);
        if (options.help) {
            WriteFamilyUsage(std::cout);
            return 0;
        }
        return RunFamily(options, std::cout, std::cerr);
    });
}
