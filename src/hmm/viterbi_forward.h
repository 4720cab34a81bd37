#ifndef ARRAYCNV_HMM_VITERBI_FORWARD_H
#define ARRAYCNV_HMM_VITERBI_FORWARD_H

#include <cstddef>
#include <cstdint>

#include "hmm/emissions.h"
#include "hmm/viterbi.h"

namespace arraycnv {

// The forward pass of ViterbiPath over markers 1..n - 1 of a range from genome-wide index
// first on: score holds each state's best log score at marker 0 on entry and at marker
// n - 1 on return; from[i * kStates + s] gets the best predecessor of state s at marker i
// (states tried in index order, replaced only by a strictly better one). The same double
// steps in the same order whether the processor's wide vector registers are used or not.
void ViterbiForward(const StateValues* emissions, int first, std::size_t n,
                    const TransitionTable& transitions, std::uint8_t* from, double* score);

namespace detail {

// ViterbiForward's two ways, to hold one against the other: in scalars, and in wide vector
// registers, which only x86-64 processors with AVX2 have (HasWideViterbiVectors).
void ScalarViterbiForward(const StateValues* emissions, int first, std::size_t n,
                          const TransitionTable& transitions, std::uint8_t* from, double* score);
void WideViterbiForward(const StateValues* emissions, int first, std::size_t n,
                        const TransitionTable& transitions, std::uint8_t* from, double* score);
bool HasWideViterbiVectors();

}  // namespace detail

}  // namespace arraycnv

#endif
