#include <iostream>
#include <string>
#include <vector>

#include "plot/plot_command.h"
#include "tool/companion_tool.h"
#include "tool/tool_version.h"

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-plot", [&] {
        PlotOptions options;
        const std::string problem =
            ParsePlotOptions(std::vector<std::string>(argv + 1, argv + argc), options);
        if (options.help) {
            std::cout << PlotUsage();
            return 0;
        }
        if (options.version) {
            std::cout << VersionText("arraycnv-plot");
            return 0;
        }
        if (!problem.empty()) {
            std::cerr << "arraycnv-plot: " << problem << "\n\n" << PlotUsage();
            return 1;
        }
        const int pictures = RunPlot(options);
        std::cerr << "Wrote " << pictures << " pictures and their pages to " << options.outDir << '\n';
        return 0;
    });
}
