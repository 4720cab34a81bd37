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
    // Into a loss of heterozygosity (d >= kLohDeviation), from no event or on top of change
    // from another: every homozygous marker favours it by -ln(1 - h), so that any short
    // stretch without heterozygous markers (common in every genome) would enter it.
    double enterLoh = 40.0;

    // The cost of entering state k from state 0.
    double enterState(int k) const;
};

// Deviations from which a state stands for (nearly) complete loss of heterozygosity.
inline constexpr double kLohDeviation = 0.45;

// A run of markers [first, last] (indices into the segmented sequence) that the best path
// places in event states.
struct DeviationRun {
    int first = 0;
    int last = 0;
    int state = 0;  // the path's state there (0 where not given)
};

// The most likely path (Viterbi) through the deviation states of model for the n markers with
// folded BAF x and heterozygous prior h, in order: its maximal runs in one state other than 0,
// in order, touching runs joined while their states lie within kJoinedStates of each other.
// backtrack is scratch space (resized to n x kStateCount).
std::vector<DeviationRun> SegmentDeviation(const DeviationModel& model, const float* x,
                                           const float* h, int n,
                                           const SegmentationPenalties& penalties,
                                           std::vector<std::uint8_t>& backtrack);

// States this far apart along kDeviationStates are taken as one level that the path flickers
// between; further apart, two events side by side (or an event inside a slight drift).
inline constexpr int kJoinedStates = 2;

// The maximal runs of the best two-state path (no event, or an event whose markers score
// gain[t]) through n markers: entering an event costs enterPenalty, leaving it nothing. Each
// returned run has a total gain above enterPenalty. Indices into gain, in order.
std::vector<DeviationRun> BestGainRuns(const double* gain, int n, double enterPenalty);

}  // namespace arraycnv

#endif
