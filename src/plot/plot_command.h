#ifndef ARRAYCNV_PLOT_PLOT_COMMAND_H
#define ARRAYCNV_PLOT_PLOT_COMMAND_H

#include <string>
#include <vector>

namespace arraycnv {

// Settings of one arraycnv-plot run.
struct PlotOptions {
    std::string resultsPath;
    std::string listPath;
    std::string mapPath;
    std::string outDir = "plots";
    std::string region;                // empty: one picture per call
    std::vector<std::string> samples;  // empty: every sample
    long long minFlank = 100000;
    std::vector<std::string> trio;     // child, father, mother: stacked trio pictures instead
    std::string qcPath;                // the caller's QC table, shown as a page of the index
    std::string mosaicPath;            // --mosaic: the mosaic table, its events marked and drawn
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program name. Returns an empty text on success, otherwise
// the one-line reason the command is malformed.
std::string ParsePlotOptions(const std::vector<std::string>& args, PlotOptions& options);

// The usage text, with the defaults.
std::string PlotUsage();

// Draws the pictures and writes one page per sample, each with a genome overview page, into
// outDir/samples/, plus index.html (and qc.html from qcPath) into outDir. With mosaicPath,
// every picture and overview marks the sample's mosaic events, and each event (of the
// samples drawn; outside region mode also of samples without calls) gets a picture of its
// own after the calls. Returns the number of call, event or region pictures. Throws InputError on unreadable input or an unwritable output.
// With a trio, draws instead one picture per call of the child (or one of the region) in
// which the child, its father and its mother are stacked over the same window, each with its
// own calls shaded, into outDir/trio_<child>/, listed on outDir/trio_<child>.html. Either way
// index.html links every trio page of outDir; a trio run keeps the samples the index listed.
int RunPlot(const PlotOptions& options);

}  // namespace arraycnv

#endif
