#ifndef ARRAYCNV_MOSAIC_PHASED_EVENTS_H
#define ARRAYCNV_MOSAIC_PHASED_EVENTS_H

#include <cstdint>
#include <functional>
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
    // The genome-wide markers it may grow over, up to its neighbours' (or the chromosome's
    // ends).
    int lowest = 0;
    int highest = 0;
    // Its markers in the sequence, [seqFirst, seqLast], their signed deviations turned to
    // the haplotype the path gives them, and the path's changes of haplotype among them.
    int seqFirst = 0;
    int seqLast = 0;
    std::vector<float> aligned;
    int flips = 0;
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

// Grows candidate outwards, within [lowest, highest], to where its gain beyond its ends is
// greatest: per genome-wide marker g markerGain(g) (e.g. the LRR's at the event's shift),
// and for a marker of seq the gain of its signed deviation, on the haplotype of that end, at
// the event's bdev; then fits bdev and lod anew (as FindPhasedEvents).
void GrowPhasedCandidate(const MosaicMarkers& markers, const MosaicChromosome& chr,
                         const PhasedDeviationModel& model, const PhasedSequence& seq,
                         const PhasedPenalties& penalties,
                         const std::function<double(int)>& markerGain, PhasedCandidate& candidate);

}  // namespace arraycnv

#endif
