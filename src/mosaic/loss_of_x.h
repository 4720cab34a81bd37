#ifndef ARRAYCNV_MOSAIC_LOSS_OF_X_H
#define ARRAYCNV_MOSAIC_LOSS_OF_X_H

#include <string>
#include <vector>

#include "mosaic/centromeres.h"
#include "mosaic/mosaic_caller.h"
#include "reference_folder/sex_chromosome_map.h"

namespace arraycnv {

// The X markers of markers (which hold X before Y) as the mosaic caller's map: one chromosome
// labelled label (X or chrX, as the results file writes it), every X marker (the
// pseudo-autosomal ones too: a woman carries them on both X) with its population frequency,
// and the build's X centromere. No chromosome when markers hold no X.
MosaicMarkers MakeXMosaicMarkers(const SexChromosomeMarkers& markers, const std::string& label,
                                 GenomeBuild build);

// Mosaic events on a woman's X from its markers' LRR and BAF (by the index of x's markers;
// NaN or the store's missing value where none), read as an autosome is but against the BAF
// noise of her autosomes (autosomes) and her X's own LRR level and spread: an array's X level
// in women is where its clusters put it, not that of the autosomes, and its LRR may spread
// twice as wide. The level is measured again without the events found, and the X called
// again, when kFewestXMarkers markers with a signal are left outside them: an event over much
// of the X moves its median. Events in (nearly) every cell (roh, f >= kGermlineFraction, or
// beyond one copy changed: her germline CNVs) are reported as they are and left out of what
// follows. When the other events cover at least kWholeXShare of the X (first to last marker
// with a signal, less the germline events), or at least kHalfX of it and the markers outside
// them deviate too (a LOD of 1, at least 0.4 of the events' least deviation), they are one
// event instead: the whole X (but the germline events) fitted at once, arm "whole", type
// loss, its cell fraction the loss's for its BAF deviation (a whole X shows no LRR shift
// against its own level), its lrrShift against the autosomes' level. Nothing with fewer than
// kFewestXMarkers X markers.
std::vector<MosaicEvent> CallWomanXEvents(const MosaicSample& autosomes, const MosaicMarkers& x,
                                          const std::vector<float>& lrr,
                                          const std::vector<float>& baf,
                                          const MosaicCallSettings& settings);

// Cell fraction of a loss of one copy whose heterozygous markers sit at 1/2 +- bdev: the
// inverse of DeviationOfEvent's loss, 4 bdev / (1 + 2 bdev), at most 1.
double LossFractionOfDeviation(double bdev);

inline constexpr double kWholeXShare = 0.9;
inline constexpr double kHalfX = 0.5;
inline constexpr int kFewestXMarkers = 400;

}  // namespace arraycnv

#endif
