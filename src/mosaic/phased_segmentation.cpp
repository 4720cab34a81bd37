/*
 * Finds stretches of phased markers whose signed deviation departs from 0, by a Viterbi pass over
 * 41 states: none, and 20 deviations on either haplotype. PhasedDeviationModel tabulates the
 * emissions, Step advances the scores by one marker and records each state's predecessor, and
 * SegmentPhasedDeviation walks those records backwards into signs. PhasedRuns then joins
 * neighbouring non-zero signs into runs, whatever their haplotype.
 */
#include "mosaic/phased_segmentation.h"

#include <algorithm>
#include <cmath>

namespace arraycnv {
namespace {

// This share keeps every log-likelihood at or above ln 0.01, about -4.6, so one stray marker
// cannot rule out a state by itself.
constexpr double kOutlierShare = 0.01;
constexpr double kYStep = 0.0005;
constexpr int kYSteps = 2001;  // y = step x kYStep - 1/2

using Scores = std::array<double, kPhasedStateCount>;

// States 1 to 20 are the positive means and 21 to 40 the negative ones in the same order, so state
// 21 is -0.005. Opposite, Step and the sign in SegmentPhasedDeviation rely on this layout.
double StateMean(int state) {
    if (state == 0) return 0.0;
    if (state <= kPhasedDeviationCount)
        return kPhasedDeviations[static_cast<std::size_t>(state - 1)];
    return -kPhasedDeviations[static_cast<std::size_t>(state - 1 - kPhasedDeviationCount)];
}

// The state of the same deviation on the other haplotype.
int Opposite(int state) {
    return state <= kPhasedDeviationCount ? state + kPhasedDeviationCount
                                          : state - kPhasedDeviationCount;
}

// The best and second-best states of one haplotype (first state `from`, kPhasedDeviationCount
// of them).
void BestOfHaplotype(const Scores& scores, int from, int& best, int& second) {
    best = from;
    second = from + 1;
    if (scores[static_cast<std::size_t>(second)] > scores[static_cast<std::size_t>(best)])
        std::swap(best, second);
    for (int k = from + 2; k < from + kPhasedDeviationCount; ++k) {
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
void Step(const Scores& scores, const double* emission, const PhasedPenalties& penalties,
          Scores& next, std::uint8_t* from) {
    // Keeping two leaders per haplotype finds the best predecessor without comparing all pairs of
    // states at each marker.
    int best[2], second[2];
    BestOfHaplotype(scores, 1, best[0], second[0]);
    BestOfHaplotype(scores, 1 + kPhasedDeviationCount, best[1], second[1]);
    const int bestEvent = scores[static_cast<std::size_t>(best[0])] >=
                                  scores[static_cast<std::size_t>(best[1])]
                              ? best[0]
                              : best[1];
    // Leaving an event costs nothing: its entry paid for it.
    next[0] = scores[0];
    from[0] = 0;
    if (scores[static_cast<std::size_t>(bestEvent)] > next[0]) {
        next[0] = scores[static_cast<std::size_t>(bestEvent)];
        from[0] = static_cast<std::uint8_t>(bestEvent);
    }
    next[0] += emission[0];
    for (int k = 1; k < kPhasedStateCount; ++k) {
        const int side = k <= kPhasedDeviationCount ? 0 : 1;
        const int opposite = Opposite(k);
        // The runner-up stands in when the leader is k itself, or its opposite below, as those
        // moves have their own cheaper options.
        const int same = best[side] == k ? second[side] : best[side];
        const int other = best[1 - side] == opposite ? second[1 - side] : best[1 - side];
        const std::pair<double, int> options[] = {
            {scores[static_cast<std::size_t>(k)], k},
            {scores[0] - penalties.enter, 0},
            {scores[static_cast<std::size_t>(same)] - penalties.change, same},
            {scores[static_cast<std::size_t>(opposite)] - penalties.flip, opposite},
            {scores[static_cast<std::size_t>(other)] - penalties.flip - penalties.change, other},
        };
        // Only a strictly better option replaces the current one, so a tie keeps the state. With
        // the default penalties, entering from a score of 0 gives -12 and beats staying at -15.
        std::size_t chosen = 0;
        for (std::size_t o = 1; o < std::size(options); ++o)
            if (options[o].first > options[chosen].first) chosen = o;
        next[static_cast<std::size_t>(k)] = options[chosen].first + emission[k];
        from[k] = static_cast<std::uint8_t>(options[chosen].second);
    }
}

}  // namespace

PhasedDeviationModel::PhasedDeviationModel(const BafNoise& noise) : noise_(noise) {
    // One row of 41 states per y step; stateLogLikelihoods depends on this order.
    table_.resize(static_cast<std::size_t>(kYSteps) * kPhasedStateCount);
    std::size_t k = 0;
    for (int ys = 0; ys < kYSteps; ++ys)
        for (int s = 0; s < kPhasedStateCount; ++s)
            table_[k++] = logLikelihood(ys * kYStep - 0.5, StateMean(s));
}

double PhasedDeviationModel::logLikelihood(double y, double mean) const {
    // The outliers' density is 1 over y's range of width 1.
    return std::log((1.0 - kOutlierShare) * noise_.hetDensity(y - mean) + kOutlierShare);
}

const double* PhasedDeviationModel::stateLogLikelihoods(float y) const {
    // Rounds to the nearest row, so y = 0.1 reads row 1200; values outside [-1/2, 1/2] use the end
    // rows.
    const int ys = std::clamp(static_cast<int>(std::lround((y + 0.5) / kYStep)), 0, kYSteps - 1);
    return table_.data() + static_cast<std::size_t>(ys) * kPhasedStateCount;
}

std::vector<std::int8_t> SegmentPhasedDeviation(const PhasedDeviationModel& model, const float* y,
                                                int n, const PhasedPenalties& penalties,
                                                std::vector<std::uint8_t>& backtrack) {
    std::vector<std::int8_t> sign(static_cast<std::size_t>(std::max(n, 0)), 0);
    if (n <= 0) return sign;
    backtrack.resize(static_cast<std::size_t>(n) * kPhasedStateCount);
    Scores scores, next;
    // An event already under way at the first marker pays the entry cost too; otherwise events at
    // the start of the sequence would come free.
    scores.fill(-penalties.enter);
    scores[0] = 0.0;
    for (int t = 0; t < n; ++t) {
        Step(scores, model.stateLogLikelihoods(y[t]), penalties, next,
             backtrack.data() + static_cast<std::size_t>(t) * kPhasedStateCount);
        std::swap(scores, next);
    }
    // The path may end inside an event; on a tie the lowest state wins, so no event is preferred.
    int state = static_cast<int>(std::max_element(scores.begin(), scores.end()) - scores.begin());
    for (int t = n - 1; t >= 0; --t) {
        if (state != 0) sign[static_cast<std::size_t>(t)] = state <= kPhasedDeviationCount ? 1 : -1;
        // Row t holds the state at t - 1 that led here, so the sign of t has to be set before
        // state is overwritten.
        state = backtrack[static_cast<std::size_t>(t) * kPhasedStateCount +
                          static_cast<std::size_t>(state)];
    }
    return sign;
}

std::vector<DeviationRun> PhasedRuns(const std::vector<std::int8_t>& sign) {
    std::vector<DeviationRun> runs;
    const int n = static_cast<int>(sign.size());
    for (int t = 0; t < n; ++t) {
        if (sign[static_cast<std::size_t>(t)] == 0) continue;
        int last = t;
        while (last + 1 < n && sign[static_cast<std::size_t>(last + 1)] != 0) ++last;
        runs.push_back({t, last});
        // The loop's increment then moves past the run. Signs 0, 1, 1, -1, 0, 1 give the runs [1,
        // 3] and [5, 5].
        t = last;
    }
    return runs;
}

}  // namespace arraycnv
