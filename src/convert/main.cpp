#include <iostream>
#include <string>
#include <vector>

#include "convert/convert_command.h"
#include "store/input_error.h"
#include "store/standard_streams.h"

static int RunTool(int argc, char** argv) {
    using namespace arraycnv;
    ConvertOptions options;
    const std::string problem =
        ParseConvertOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (options.help) {
        std::cout << ConvertUsage();
        return 0;
    }
    if (!problem.empty()) {
        std::cerr << "arraycnv-convert: " << problem << "\n\n" << ConvertUsage();
        return 2;
    }
    try {
        return RunConvert(options);
    } catch (const InputError& error) {
        std::cerr << "arraycnv-convert: error: " << error.what() << std::endl;
        return 1;
    }
}

int main(int argc, char** argv) {
    arraycnv::ReportFileSizeLimitAsError();
    return arraycnv::FinishStandardStreams(RunTool(argc, argv),
                                           "arraycnv-convert: error: could not write standard output");
}
