#ifndef ARRAYCNV_HMM_VITERBI_H
#define ARRAYCNV_HMM_VITERBI_H

#include <cstdint>
#include <vector>

#include "hmm/emissions.h"

namespace arraycnv {

// Log transition probabilities between neighbouring markers d base pairs apart. entryScale
// multiplies the chances of entering a CNV state (copy numbers 0, 1, 3, 4) from copy number 2.
class Transitions {
public:
    explicit Transitions(double entryScale = 1.0);

    // log P(to | from) for markers d base pairs apart (d < 1 counts as 1), row-major.
    void logMatrix(long d, double* logP) const;

private:
    double shortRange_[kStates][kStates];  // off-diagonal rates scaled by the short-range factor
    double longRange_[kStates][kStates];   // ... by the long-range factor (LOH back to 2 copies)
    double logShortRange_[kStates][kStates];
    double logLongRange_[kStates][kStates];
};

// The most likely state path through n markers of one chromosome (positions in base pairs,
// emissions by marker), ties kept by the lower state index, written to path; from is scratch.
void ViterbiPath(const StateValues* emissions, const int* positions, std::size_t n,
                 const Transitions& transitions, std::vector<std::uint8_t>& from,
                 std::vector<std::uint8_t>& path);

}  // namespace arraycnv

#endif
