/*
 * Answers a help or version request on standard output, or else passes the parsed options to
 * RunPlot, all within the callable given to RunCompanionTool.
 */
#include <iostream>

#include "plot/plot_command.h"
#include "plot/plot_options.h"
#include "tool/companion_tool.h"
#include "tool/tool_version.h"

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-plot", [&] {
        const PlotOptions options = ParsePlotOptions(argc, argv);
        if (options.help) {
            std::cout << PlotUsage();
            return 0;
        }
        if (options.version) {
            std::cout << VersionText("arraycnv-plot");
            return 0;
        }
        // The count is of page rows, so genome overviews are not in it.
        const int pictures = RunPlot(options);
        std::cerr << "Wrote " << pictures << " pictures and their pages to " << options.outDir
                  << '\n';
        return 0;
    });
}
