#ifndef ARRAYCNV_TESTS_PLOT_PLOT_OPTIONS_IN_H
#define ARRAYCNV_TESTS_PLOT_PLOT_OPTIONS_IN_H

#include "plot/plot_command.h"
#include "support/test_files.h"

namespace arraycnv::testing {

// The options of a plot run on the files a test wrote into dir: "results", "list" and
// "map.pfb", drawn into dir/plots.
inline PlotOptions PlotOptionsIn(const TempDir& dir) {
    PlotOptions options;
    options.resultsPath = dir.file("results");
    options.listPath = dir.file("list");
    options.mapPath = dir.file("map.pfb");
    options.outDir = dir.file("plots");
    return options;
}

}  // namespace arraycnv::testing

#endif
