#ifndef ARRAYCNV_HMM_PATH_FIT_H
#define ARRAYCNV_HMM_PATH_FIT_H

#include <cstdint>
#include <vector>

#include "hmm/emissions.h"
#include "hmm/viterbi.h"

namespace arraycnv {

// One range of markers' emissions summed from its first marker, and its most likely path.
// The buffers are kept from one range to the next.
struct PathFit {
    std::vector<StateValues> sums;  // sums[i]: markers 0..i-1 of the range
    std::vector<std::uint8_t> path;
    std::vector<std::uint8_t> from;

    // Fits markers [begin, end) (genome-wide indices of lrr and baf) under transitions.
    void fit(SampleEmissions& emissions, const float* lrr, const float* baf, int begin, int end,
             const TransitionTable& transitions);

    // Each state's summed log emissions over markers first..last of the range.
    StateValues over(int first, int last) const;
};

}  // namespace arraycnv

#endif
