#ifndef ARRAYCNV_PLOT_MOSAIC_MARKS_H
#define ARRAYCNV_PLOT_MOSAIC_MARKS_H

#include <cairo.h>

#include <vector>

#include "mosaic/event_type.h"
#include "plot/drawing.h"
#include "plot/plot_inputs.h"

namespace arraycnv {

// A mosaic event to mark: its interval, type and the BAF deviation of its heterozygous
// markers from 1/2 (the table's bdev).
struct MosaicMark {
    GenomeWindow interval;
    MosaicType type = MosaicType::Undetermined;
    double bdev = 0.0;
};

// The colour of a mosaic event's marks: losses and gains as deletions and duplications,
// copy-neutral LOH (and runs of homozygosity) green, undetermined events grey.
int MosaicColour(MosaicType type);

// Draws mark over pixel columns [x0, x1] (widened to a few pixels about their middle): a
// strip of its colour just above the LRR panel, and in the BAF panel the split it fitted,
// dashed lines at 1/2 - bdev and 1/2 + bdev.
void DrawMosaicMark(cairo_t* cr, const MosaicMark& mark, double x0, double x1, const Panel& lrr,
                    const Panel& baf);

// The key of the mosaic colours, right-aligned at right with the text's baseline at y.
void DrawMosaicLegend(cairo_t* cr, double right, double y);

}  // namespace arraycnv

#endif
