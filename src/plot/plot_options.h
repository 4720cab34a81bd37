#ifndef ARRAYCNV_PLOT_PLOT_OPTIONS_H
#define ARRAYCNV_PLOT_PLOT_OPTIONS_H

#include <string>
#include <vector>

#include "cli/option_table.h"

namespace arraycnv {

// Settings of one arraycnv-plot run; the initialisers are the defaults --help shows.
struct PlotOptions {
    std::string resultsPath;  // -r, --results FILE: needed without --region
    std::string listPath;     // -s, --samples LIST, required
    std::string mapPath;      // -m, --map FILE, required
    std::string outDir = "plots";
    std::string region;                // empty: one picture per call
    std::vector<std::string> samples;  // empty: every sample
    long long minFlank = 100000;
    std::vector<std::string> trio;  // child, father, mother: stacked trio pictures instead
    std::string qcPath;             // the caller's QC table, shown as a page of the index
    std::string mosaicPath;         // --mosaic: the mosaic table, its events marked and drawn
    bool help = false;
    bool version = false;
};

// The options of arraycnv-plot, bound to options (which must outlive the table).
OptionTable PlotOptionTable(PlotOptions& options);

// Checks what no single option can: --samples and --map given, and --results or --region.
// Throws UsageError with the first fault.
void Validate(const PlotOptions& options);

// Parses argv[1..argc) through the table, then (unless --help or --version) validates it.
// Throws UsageError with the first fault.
PlotOptions ParsePlotOptions(int argc, const char* const* argv);

// The help text, generated from the table with the defaults.
std::string PlotUsage();

}  // namespace arraycnv

#endif
