#ifndef ARRAYCNV_BUILDER_PVALUE_TAIL_H
#define ARRAYCNV_BUILDER_PVALUE_TAIL_H

#include <vector>

#include "reference_folder/score_tail.h"

namespace arraycnv {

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

}  // namespace arraycnv

#endif
