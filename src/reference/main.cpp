#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "reference/reference_builder.h"
#include "reference/reference_options.h"
#include "store/input_error.h"
#include "store/standard_streams.h"

static int RunTool(int argc, char** argv) {
    using namespace arraycnv;
    ReferenceCommand command;
    try {
        command = ParseReferenceArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const InputError& e) {
        std::cerr << "arraycnv-reference: error: " << e.what()
                  << "\nTry 'arraycnv-reference --help'.\n";
        return 1;
    }
    if (command.help) {
        std::cout << ReferenceHelpText();
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    try {
        BuildReference(command.settings);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "arraycnv-reference: error: " << e.what() << '\n';
    }
    return 1;
}

int main(int argc, char** argv) {
    arraycnv::ReportFileSizeLimitAsError();
    return arraycnv::FinishStandardStreams(RunTool(argc, argv),
                                           "arraycnv-reference: error: could not write standard output");
}
