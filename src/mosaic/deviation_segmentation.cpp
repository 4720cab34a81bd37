/*
 * Finds stretches of markers with shifted BAF by dynamic programming over paths that pay to enter
 * or change an event. SegmentDeviation scores the model's deviation states with one Step per
 * marker, stores each state's predecessor in backtrack, then walks back from the best final state
 * and joins neighbouring runs of similar level. BestGainRuns does the same with two states and
 * gains supplied by the caller. In both, the forward pass must finish before the walk back can
 * start.
 */
#include "mosaic/deviation_segmentation.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace arraycnv {

double SegmentationPenalties::enterState(int k) const {
    return kDeviationStates[static_cast<std::size_t>(k)] >= kLohDeviation ? enterLoh : enter;
}

namespace {

using Scores = std::array<double, kStateCount>;

// The best and second-best event states (1..) of scores.
void BestEventStates(const Scores& scores, int& best, int& second) {
    // The runner-up is kept because the best state cannot be its own origin when Step looks for a
    // change from another state.
    best = 1;
    second = 2;
    if (scores[2] > scores[1]) std::swap(best, second);
    for (int k = 3; k < kStateCount; ++k) {
        const double v = scores[static_cast<std::size_t>(k)];
        if (v > scores[static_cast<std::size_t>(best)]) {
            second = best;
            best = k;
        } else if (v > scores[static_cast<std::size_t>(second)]) {
            second = k;
        }
    }
}

// One step of the recursion: next from scores and the marker's emissions, writing where each
// state came from to from.
void Step(const Scores& scores, const double* emission, const SegmentationPenalties& penalties,
          Scores& next, std::uint8_t* from) {
    int best, second;
    BestEventStates(scores, best, second);
    const double bestEvent = scores[static_cast<std::size_t>(best)];
    // Leaving an event costs nothing: its entry paid for it.
    next[0] = scores[0];
    from[0] = 0;
    // Strict comparisons here and below let ties stay in the current state, so paths do not switch
    // without a gain.
    if (bestEvent > next[0]) {
        next[0] = bestEvent;
        from[0] = static_cast<std::uint8_t>(best);
    }
    next[0] += emission[0];
    for (int k = 1; k < kStateCount; ++k) {
        const std::size_t s = static_cast<std::size_t>(k);
        double value = scores[s];
        std::uint8_t origin = static_cast<std::uint8_t>(k);
        const double enter = penalties.enterState(k);
        if (scores[0] - enter > value) {
            value = scores[0] - enter;
            origin = 0;
        }
        // The cost of a change depends only on the state entered, so the best other state is the
        // only origin worth trying, which spares a loop over all pairs.
        const int other = best == k ? second : best;
        // With the default penalties a change costs 4 into an ordinary state and 4 + 40 - 12 = 32
        // into a loss of heterozygosity.
        const double change = penalties.change + enter - penalties.enter;
        if (scores[static_cast<std::size_t>(other)] - change > value) {
            value = scores[static_cast<std::size_t>(other)] - change;
            origin = static_cast<std::uint8_t>(other);
        }
        next[s] = value + emission[s];
        from[s] = origin;
    }
}

}  // namespace

std::vector<DeviationRun> SegmentDeviation(const DeviationModel& model, const float* x,
                                           const float* h, int n,
                                           const SegmentationPenalties& penalties,
                                           std::vector<std::uint8_t>& backtrack) {
    std::vector<DeviationRun> runs;
    if (n <= 0) return runs;
    backtrack.resize(static_cast<std::size_t>(n) * kStateCount);
    Scores scores, next;
    // The sequence is taken to start outside an event, so an event already running at the first
    // marker pays its entry too.
    for (int k = 0; k < kStateCount; ++k)
        scores[static_cast<std::size_t>(k)] = k == 0 ? 0.0 : -penalties.enterState(k);
    for (int t = 0; t < n; ++t) {
        Step(scores, model.stateLogLikelihoods(x[t], h[t]), penalties, next,
             backtrack.data() + static_cast<std::size_t>(t) * kStateCount);
        std::swap(scores, next);
    }
    int state = 0;
    for (int k = 1; k < kStateCount; ++k)
        if (scores[static_cast<std::size_t>(k)] > scores[static_cast<std::size_t>(state)])
            state = k;
    // Walked backwards; runs are collected last first.
    int runEnd = -1;
    for (int t = n - 1; t >= 0; --t) {
        if (state != 0 && runEnd < 0) runEnd = t;
        const int previous =
            backtrack[static_cast<std::size_t>(t) * kStateCount + static_cast<std::size_t>(state)];
        // The stored predecessor is the state at t - 1, so a different one means the run starts at
        // t. The first marker needs its own test, as its predecessor can be the state itself.
        if (state != 0 && (previous != state || t == 0)) {
            runs.push_back({t, runEnd, state});
            runEnd = -1;
        }
        state = previous;
    }
    std::vector<DeviationRun> joined;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        // Only runs without a marker between them join: states 5 and 7 do, 5 and 8 do not.
        if (!joined.empty() && joined.back().last + 1 == run->first &&
            std::abs(joined.back().state - run->state) <= kJoinedStates) {
            joined.back().last = run->last;
            // The longer part's state stands for the whole.
            continue;
        }
        joined.push_back(*run);
    }
    return joined;
}

std::vector<DeviationRun> BestGainRuns(const double* gain, int n, double enterPenalty) {
    // Two-state Viterbi; bit 0 of from[t]: the best path to "outside" at t came from inside,
    // bit 1: the best path to "inside" at t came from outside.
    std::vector<std::uint8_t> from(static_cast<std::size_t>(std::max(n, 0)));
    // With penalty 5 and gains 3, 4, -1, inside goes from -5 to -2, 2 and 1, while outside ends at
    // 2 by leaving after the second marker. The result is the run 0 to 1, with total gain 7.
    double outside = 0.0, inside = -enterPenalty;
    for (int t = 0; t < n; ++t) {
        std::uint8_t bits = 0;
        const double nextOutside = std::max(outside, inside);
        if (inside > outside) bits |= 1;
        double nextInside = inside;
        if (outside - enterPenalty > inside) {
            nextInside = outside - enterPenalty;
            bits |= 2;
        }
        from[static_cast<std::size_t>(t)] = bits;
        outside = nextOutside;
        inside = nextInside + gain[t];
    }
    std::vector<DeviationRun> runs;
    bool in = inside > outside;
    int runEnd = -1;
    for (int t = n - 1; t >= 0; --t) {
        const std::uint8_t bits = from[static_cast<std::size_t>(t)];
        if (in) {
            if (runEnd < 0) runEnd = t;
            // Bit 1 marks the run's first marker, so the marker before it is read as outside.
            if (bits & 2) {
                runs.push_back({t, runEnd});
                runEnd = -1;
                in = false;
            }
        } else {
            in = (bits & 1) != 0;
        }
    }
    // A run from the first marker ties with the starting inside score and sets no entry bit, so it
    // is closed here.
    if (runEnd >= 0) runs.push_back({0, runEnd});
    return {runs.rbegin(), runs.rend()};
}

}  // namespace arraycnv
