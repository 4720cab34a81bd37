#ifndef ARRAYCNV_MOSAIC_DEVIATION_SEGMENTATION_H
#define ARRAYCNV_MOSAIC_DEVIATION_SEGMENTATION_H

#include <cstdint>
#include <vector>

#include "mosaic/baf_model.h"

namespace arraycnv {

// Log-likelihood costs (natural log) of the segmentation's state changes.
struct SegmentationPenalties {
    double enter = 12.0;  // from no event into an event
    double change = 4.0;  // from one event deviation to another
};

// A run of markers [first, last] (indices into the segmented sequence) that the best path
// places in event states.
struct DeviationRun {
    int first = 0;
    int last = 0;
};

// The most likely path (Viterbi) through the deviation states of model for the n markers with
// folded BAF x and heterozygous prior h, in order; its maximal runs outside state 0, in order.
// backtrack is scratch space (resized to n x kStateCount).
std::vector<DeviationRun> SegmentDeviation(const DeviationModel& model, const float* x,
                                           const float* h, int n,
                                           const SegmentationPenalties& penalties,
                                           std::vector<std::uint8_t>& backtrack);

// The maximal runs of the best two-state path (no event, or an event whose markers score
// gain[t]) through n markers: entering an event costs enterPenalty, leaving it nothing. Each
// returned run has a total gain above enterPenalty. Indices into gain, in order.
std::vector<DeviationRun> BestGainRuns(const double* gain, int n, double enterPenalty);

}  // namespace arraycnv

#endif
