#include <iostream>
#include <string>
#include <vector>

#include "plot/plot_command.h"
#include "store/input_error.h"
#include "store/standard_streams.h"

static int RunTool(int argc, char** argv) {
    using namespace arraycnv;
    PlotOptions options;
    const std::string problem =
        ParsePlotOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (options.help) {
        std::cout << PlotUsage();
        return 0;
    }
    if (!problem.empty()) {
        std::cerr << "arraycnv-plot: " << problem << "\n\n" << PlotUsage();
        return 2;
    }
    try {
        const int pictures = RunPlot(options);
        std::cerr << "Wrote " << pictures << " pictures and their pages to " << options.outDir
                  << std::endl;
        return 0;
    } catch (const InputError& error) {
        std::cerr << "arraycnv-plot: error: " << error.what() << std::endl;
        return 1;
    }
}

int main(int argc, char** argv) {
    arraycnv::ReportFileSizeLimitAsError();
    return arraycnv::FinishStandardStreams(RunTool(argc, argv),
                                           "arraycnv-plot: error: could not write standard output");
}
