#ifndef ARRAYCNV_PLOT_PLOT_COMMAND_H
#define ARRAYCNV_PLOT_PLOT_COMMAND_H

#include "plot/plot_options.h"

namespace arraycnv {

// Draws the pictures and writes one page per sample, each with a genome overview page, into
// outDir/samples/, plus index.html (and qc.html from qcPath) into outDir. With mosaicPath,
// every picture and overview marks the sample's mosaic events, and each event (of the
// samples drawn; outside region mode also of samples without calls) gets a picture of its
// own after the calls. Returns the number of call, event or region pictures. Throws
// InputError on unreadable input or an unwritable output.
// With a trio, draws instead one picture per call of the child (or one of the region) in
// which the child, its father and its mother are stacked over the same window, each with its
// own calls shaded, into outDir/trio_<child>/, listed on outDir/trio_<child>.html. Either way
// index.html links every trio page of outDir; a trio run keeps the samples the index listed.
int RunPlot(const PlotOptions& options);

}  // namespace arraycnv

#endif
