#ifndef ARRAYCNV_MOSAIC_PHASED_SEGMENTATION_H
#define ARRAYCNV_MOSAIC_PHASED_SEGMENTATION_H

#include <array>
#include <cstdint>
#include <vector>

#include "mosaic/baf_model.h"
#include "mosaic/deviation_segmentation.h"

namespace arraycnv {

// The deviations |B share - 1/2| the phased segmentation's event states stand for, each on
// either haplotype: finer and lower than the folded states, since the signed deviation of
// phased markers keeps its mean down to a percent of cells, where folding buries it in noise.
inline constexpr std::array<double, 20> kPhasedDeviations = {
    0.005, 0.0075, 0.01, 0.0125, 0.015, 0.0175, 0.02,  0.025, 0.03, 0.035,
    0.04,  0.05,   0.06, 0.075,  0.09,  0.11,   0.135, 0.165, 0.2,  0.25};
inline constexpr int kPhasedDeviationCount = static_cast<int>(kPhasedDeviations.size());

// Likelihood of one phased heterozygous marker's signed deviation y = (BAF - 1/2) x phase
// (phase +1 where the second haplotype carries the B allele, -1 where the first does) when the
// event moves it by mean: the sample's heterozygous BAF spread around mean, and 1% of markers
// anywhere in [-1/2, 1/2] (genotyping errors, outliers).
class PhasedDeviationModel {
public:
    explicit PhasedDeviationModel(const BafNoise& noise);

    // Natural log of the likelihood of y at mean.
    double logLikelihood(double y, double mean) const;

    // The same at the states' means, looked up from a table of y steps: state 0 is mean 0,
    // state k in 1..kPhasedDeviationCount is +kPhasedDeviations[k - 1], state
    // kPhasedDeviationCount + k its negative. Valid while the model lives.
    const double* stateLogLikelihoods(float y) const;

private:
    BafNoise noise_;
    std::vector<double> table_;  // [y step][state]
};

inline constexpr int kPhasedStateCount = 2 * kPhasedDeviationCount + 1;

// Log-likelihood costs of the phased segmentation's state changes.
struct PhasedPenalties {
    double enter = 12.0;  // from no event into an event, as for the folded deviation
    double change = 4.0;  // from one deviation to another on the same haplotype
    // From one haplotype to the other, on top of change when the deviation changes too: a
    // switch error of the phasing flips the sign of an event's deviation from there on, which
    // must not end it.
    double flip = 8.0;
};

// The most likely path (Viterbi) through the phased states for the n signed deviations y in
// order: per marker +1 or -1 where the path is in an event state on the second or first
// haplotype, 0 where it is in none. backtrack is scratch space.
std::vector<std::int8_t> SegmentPhasedDeviation(const PhasedDeviationModel& model, const float* y,
                                                int n, const PhasedPenalties& penalties,
                                                std::vector<std::uint8_t>& backtrack);

// The maximal runs of non-zero signs, whichever haplotype: an event whose sign flips at a
// switch error is one run. Indices into sign, in order.
std::vector<DeviationRun> PhasedRuns(const std::vector<std::int8_t>& sign);

}  // namespace arraycnv

#endif
