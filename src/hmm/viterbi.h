#ifndef ARRAYCNV_HMM_VITERBI_H
#define ARRAYCNV_HMM_VITERBI_H

#include <array>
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

// The log transition matrices of a map's neighbouring markers, which depend on positions
// only: worked out once per run, one matrix per distinct distance.
class TransitionTable {
public:
    TransitionTable(const HmmMarkers& markers, const Transitions& transitions);

    // log P(to | from), row-major, from marker g - 1 to marker g of the same chromosome.
    const double* into(int g) const {
        return matrices_[static_cast<std::size_t>(matrixOf_[static_cast<std::size_t>(g)])].data();
    }

private:
    std::vector<std::array<double, kStates * kStates>> matrices_;
    std::vector<int> matrixOf_;  // by genome-wide marker index; 0 at a chromosome's first marker
};

// The most likely state path through the n markers from genome-wide index first on (all of
// one chromosome; emissions by marker), ties kept by the lower state index, written to path;
// from is scratch.
void ViterbiPath(const StateValues* emissions, int first, std::size_t n,
                 const TransitionTable& transitions, std::vector<std::uint8_t>& from,
                 std::vector<std::uint8_t>& path);

}  // namespace arraycnv

#endif
