#include "hmm/viterbi_forward.h"

#include <cstring>

namespace arraycnv {
namespace {

// Markers ahead of the one in hand whose transition matrix is fetched into cache.
constexpr std::size_t kPrefetchAhead = 12;

// The matrices of a run's many distances do not stay in cache, and which one a marker takes
// cannot be guessed by the hardware: fetch a later marker's ahead of time.
void PrefetchAhead(const TransitionTable& transitions, int first, std::size_t i, std::size_t n) {
    if (i + kPrefetchAhead < n) transitions.prefetch(first + static_cast<int>(i + kPrefetchAhead));
}

// One marker's step, the states' searches side by side in scalars (unrolled, so that they
// live in registers), row by row of logP.
void ForwardStep(const double* logP, const double* emission, std::uint8_t* from, double* score) {
    double best[kStates];
    int bestFrom[kStates];
    for (int to = 0; to < kStates; ++to) {
        best[to] = score[0] + logP[to];
        bestFrom[to] = 0;
    }
#pragma GCC unroll 6
    for (int s = 1; s < kStates; ++s) {
#pragma GCC unroll 6
        for (int to = 0; to < kStates; ++to) {
            const double v = score[s] + logP[s * kStates + to];
            const bool better = v > best[to];
            best[to] = better ? v : best[to];
            bestFrom[to] = better ? s : bestFrom[to];
        }
    }
    for (int to = 0; to < kStates; ++to) {
        score[to] = best[to] + emission[to];
        from[to] = static_cast<std::uint8_t>(bestFrom[to]);
    }
}

}  // namespace

namespace detail {

void ScalarViterbiForward(const StateValues* emissions, int first, std::size_t n,
                          const TransitionTable& transitions, std::uint8_t* from, double* score) {
    for (std::size_t i = 1; i < n; ++i) {
        PrefetchAhead(transitions, first, i, n);
        ForwardStep(transitions.into(first + static_cast<int>(i)), emissions[i].data(),
                    from + i * kStates, score);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// States 0-3 in one vector of four doubles, 4-5 in one of two: each lane runs the steps of
// its state in ForwardStep, the same additions and strict comparisons in the same order.
using Quad = double __attribute__((vector_size(4 * sizeof(double))));
using Pair = double __attribute__((vector_size(2 * sizeof(double))));
using QuadMask = long long __attribute__((vector_size(4 * sizeof(long long))));
using PairMask = long long __attribute__((vector_size(2 * sizeof(long long))));

__attribute__((target("avx2"))) void WideViterbiForward(const StateValues* emissions, int first,
                                                        std::size_t n,
                                                        const TransitionTable& transitions,
                                                        std::uint8_t* from, double* score) {
    for (std::size_t i = 1; i < n; ++i) {
        PrefetchAhead(transitions, first, i, n);
        const double* logP = transitions.into(first + static_cast<int>(i));
        Quad rowLow;
        Pair rowHigh;
        std::memcpy(&rowLow, logP, sizeof rowLow);
        std::memcpy(&rowHigh, logP + 4, sizeof rowHigh);
        Quad bestLow = score[0] + rowLow;
        Pair bestHigh = score[0] + rowHigh;
        QuadMask fromLow = {};
        PairMask fromHigh = {};
        for (long long s = 1; s < kStates; ++s) {
            std::memcpy(&rowLow, logP + s * kStates, sizeof rowLow);
            std::memcpy(&rowHigh, logP + s * kStates + 4, sizeof rowHigh);
            const Quad vLow = score[s] + rowLow;
            const Pair vHigh = score[s] + rowHigh;
            const QuadMask betterLow = vLow > bestLow;
            const PairMask betterHigh = vHigh > bestHigh;
            bestLow = betterLow ? vLow : bestLow;
            bestHigh = betterHigh ? vHigh : bestHigh;
            fromLow = betterLow ? QuadMask{s, s, s, s} : fromLow;
            fromHigh = betterHigh ? PairMask{s, s} : fromHigh;
        }
        Quad emissionLow;
        Pair emissionHigh;
        std::memcpy(&emissionLow, emissions[i].data(), sizeof emissionLow);
        std::memcpy(&emissionHigh, emissions[i].data() + 4, sizeof emissionHigh);
        const Quad scoreLow = bestLow + emissionLow;
        const Pair scoreHigh = bestHigh + emissionHigh;
        std::memcpy(score, &scoreLow, sizeof scoreLow);
        std::memcpy(score + 4, &scoreHigh, sizeof scoreHigh);
        std::uint8_t* out = from + i * kStates;
        for (int to = 0; to < 4; ++to) out[to] = static_cast<std::uint8_t>(fromLow[to]);
        for (int to = 0; to < 2; ++to) out[4 + to] = static_cast<std::uint8_t>(fromHigh[to]);
    }
}

bool HasWideViterbiVectors() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
void WideViterbiForward(const StateValues* emissions, int first, std::size_t n,
                        const TransitionTable& transitions, std::uint8_t* from, double* score) {
    ScalarViterbiForward(emissions, first, n, transitions, from, score);
}

bool HasWideViterbiVectors() { return false; }
#endif

}  // namespace detail

void ViterbiForward(const StateValues* emissions, int first, std::size_t n,
                    const TransitionTable& transitions, std::uint8_t* from, double* score) {
    if (detail::HasWideViterbiVectors())
        detail::WideViterbiForward(emissions, first, n, transitions, from, score);
    else
        detail::ScalarViterbiForward(emissions, first, n, transitions, from, score);
}

}  // namespace arraycnv
