#ifndef ARRAYCNV_MOSAIC_PHASED_EVENTS_H
#define ARRAYCNV_MOSAIC_PHASED_EVENTS_H

#include <cstdint>
#include <vector>

#include "mosaic/mosaic_caller.h"
#include "mosaic/mosaic_markers.h"
#include "mosaic/phased_segmentation.h"

namespace arraycnv {

// A chromosome's phased heterozygous markers with a BAF, in order: genome-wide index and
// signed deviation (BAF - 1/2) x phase.
struct PhasedSequence {
    std::vector<int> marker;
    std::vector<float> y;
};

// Fills seq with the markers of chr whose phase (per genome-wide marker: +1, -1, or 0 for
// none) is known and whose LRR and BAF are read (HasMosaicSignal).
void FillPhasedSequence(const MosaicChromosome& chr, const float* lrr, const float* baf,
                        const std::int8_t* phase, PhasedSequence& seq);

// An event found in the phased deviation, before its type and the settings' filters: chr,
// arm, start, end, markers, hetMarkers (its phased heterozygous markers), bdev and lod are
// set (lod net of the flip penalty of each change of haplotype inside); first and last are
// its genome-wide first and last markers.
struct PhasedCandidate {
    MosaicEvent event;
    int first = 0;
    int last = 0;
};

// The events of chr in seq, in order: the runs of the phased segmentation (an event that
// changes haplotype at a switch error of the phasing is one), each with the deviation of
// greatest likelihood of its markers' signed deviations turned to the haplotype the path
// gives them (to 0.0005) and its log10 likelihood ratio against no deviation. backtrack is
// scratch space.
std::vector<PhasedCandidate> FindPhasedEvents(const MosaicMarkers& markers,
                                              const MosaicChromosome& chr,
                                              const PhasedDeviationModel& model,
                                              const PhasedSequence& seq,
                                              const PhasedPenalties& penalties,
                                              std::vector<std::uint8_t>& backtrack);

}  // namespace arraycnv

#endif
