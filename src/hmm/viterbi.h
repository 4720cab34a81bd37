#ifndef ARRAYCNV_HMM_VITERBI_H
#define ARRAYCNV_HMM_VITERBI_H

#include <array>
#include <cstdint>
#include <vector>

#include "containers/vector.h"
#include "hmm/emissions.h"

namespace arraycnv {

// Starts loading the cache line of at. Written in assembly on x86-64, where the compiler
// otherwise drops hints whose address it works out from other loads.
inline void CacheHint(const char* at) {
#if defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*at));
#else
    __builtin_prefetch(at);
#endif
}

// Log transition probabilities between neighbouring markers d base pairs apart, around the
// copy number a normal sample has: two (kCN2; autosomes, a female's X, the pseudo-autosomal
// ranges) or one (kCN1; a male's X outside them, and Y). entryScale multiplies the chances of
// entering a CNV state (copy numbers 0, 1, 3, 4) from copy number 2.
class Transitions {
public:
    explicit Transitions(double entryScale = 1.0, CopyState normal = kCN2);

    // log P(to | from) for markers d base pairs apart (d < 1 counts as 1), row-major.
    void logMatrix(long d, double* logP) const;

    // log P(state) at a chromosome's first marker.
    const double* logInitial() const { return logInitial_; }

private:
    void setRates(int from, int to, double rate, double longRate);

    double logInitial_[kStates];
    double shortRange_[kStates][kStates];  // off-diagonal rates scaled by the short-range factor
    double longRange_[kStates][kStates];   // ... by the long-range factor (LOH back to 2 copies)
    double logShortRange_[kStates][kStates];
    double logLongRange_[kStates][kStates];
};

// The log transition matrices of a map's neighbouring markers, which depend on positions
// only: worked out once per run (or kept in a reference image), one matrix per distinct
// distance.
class TransitionTable {
public:
    using Matrix = std::array<double, kStates * kStates>;

    // One matrix per distance between neighbours of a chromosome, in the order the distances
    // first occur.
    TransitionTable(const HmmMarkers& markers, const Transitions& transitions);
    // A table worked out before by the constructor above (for the same markers and
    // transitions): its matrices and each marker's matrix, either of which may be a view
    // that outlives this.
    TransitionTable(const Transitions& transitions, Vector<Matrix> matrices, Vector<int> matrixOf);

    const double* logInitial() const { return logInitial_.data(); }

    // log P(to | from), row-major, from marker g - 1 to marker g of the same chromosome.
    const double* into(int g) const { return matrices_[matrixOf_[g]].data(); }

    // The matrices (at least one), and each marker's index among them (0 at a chromosome's
    // first marker), for keeping the table.
    const Vector<Matrix>& matrices() const { return matrices_; }
    const Vector<int>& matrixOf() const { return matrixOf_; }

    // Asks the processor to start loading into(g)'s matrix, the cache lines of its 288 bytes
    // (a hint: it changes no value).
    void prefetch(int g) const {
        const char* at = reinterpret_cast<const char*>(into(g));
        for (const int offset : {0, 64, 128, 192, 256, 287}) CacheHint(at + offset);
    }

private:
    static_assert(sizeof(Matrix) == 288);
    std::array<double, kStates> logInitial_;
    Vector<Matrix> matrices_;  // never empty
    Vector<int> matrixOf_;     // by genome-wide marker index; 0 at a chromosome's first marker
};

// The most likely state path through the n markers from genome-wide index first on (all of
// one chromosome; emissions by marker), ties kept by the lower state index, written to path;
// from is scratch.
void ViterbiPath(const StateValues* emissions, int first, std::size_t n,
                 const TransitionTable& transitions, std::vector<std::uint8_t>& from,
                 std::vector<std::uint8_t>& path);

}  // namespace arraycnv

#endif
