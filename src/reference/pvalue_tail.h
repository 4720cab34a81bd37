#ifndef ARRAYCNV_REFERENCE_PVALUE_TAIL_H
#define ARRAYCNV_REFERENCE_PVALUE_TAIL_H

#include <vector>

namespace arraycnv {

// An exponential upper tail of the null samples' best scores, fitted over the highest of
// them: P(best >= x) = thresholdP * exp(-(x - threshold) / scale) for x above threshold.
// The exponential is the generalised Pareto tail with shape 0: its one parameter has a
// closed-form estimate that a few dozen scores pin down, where the shape of a Pareto fit
// would swing from run to run. On scores whose tail is lighter (or ends), as the segment
// scores' does, it errs on the side of larger p-values.
struct ScoreTail {
    double threshold = 0.0;   // the lowest of the k top scores
    double thresholdP = 1.0;  // (k + 1) / (S + 1): k of S samples reach threshold
    double excessSum = 0.0;   // of the k - 1 higher scores over threshold
    int excesses = 0;         // k - 1
    double scale = 0.0;       // mean excess: excessSum / excesses, or a pooled one
    bool fitted = false;      // false when too few scores or no spread: use the counts
};

// Fewest null scores a tail is fitted to.
inline constexpr int kMinTailScores = 5;

// Fits the tail to the top k = min(n, max(kMinTailScores, S / 10)) of best (one score per
// null sample that reports a call; the other samples score below the report limit) out of
// samples null samples. Not fitted when k < kMinTailScores or the k scores are all equal.
ScoreTail FitScoreTail(std::vector<double> best, int samples);

// Gives every tail that has excesses the mean excess of all of them (the pooled maximum-
// likelihood scale): the tables' columns, one per minimum length, decay alike, and each
// holds too few scores for a steady scale of its own. A tail without excesses, or all of
// them when the pooled scale is 0, is left unfitted.
void PoolScoreTailScale(std::vector<ScoreTail>& tails);

// P(best >= score) under tail, for score above tail.threshold; never below kTailPFloor.
double TailP(const ScoreTail& tail, double score);

// Smallest p-value a tail gives, so that the tables stay normal single-precision numbers.
inline constexpr double kTailPFloor = 1e-30;

}  // namespace arraycnv

#endif
