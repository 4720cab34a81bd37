#include "builder/pvalue_tail.h"

#include <algorithm>
#include <functional>

namespace arraycnv {

ScoreTail FitScoreTail(std::vector<double> best, int samples) {
    ScoreTail tail;
    const int k = std::min(static_cast<int>(best.size()), std::max(kMinTailScores, samples / 10));
    if (k < kMinTailScores) return tail;
    std::sort(best.begin(), best.end(), std::greater<>());
    // Peaks over the k-th highest score: its excesses are exponential with mean `scale` when
    // the tail is, and the maximum-likelihood scale is their mean.
    tail.threshold = best[k - 1];
    for (int i = 0; i < k - 1; ++i) tail.excessSum += best[i] - tail.threshold;
    tail.excesses = k - 1;
    tail.scale = tail.excessSum / tail.excesses;
    tail.thresholdP = (k + 1.0) / (samples + 1.0);
    tail.fitted = tail.scale > 0.0;
    return tail;
}

void PoolScoreTailScale(std::vector<ScoreTail>& tails) {
    double excessSum = 0.0;
    int excesses = 0;
    for (const ScoreTail& tail : tails) {
        excessSum += tail.excessSum;
        excesses += tail.excesses;
    }
    for (ScoreTail& tail : tails) {
        tail.fitted = tail.excesses > 0 && excessSum > 0.0;
        if (tail.fitted) tail.scale = excessSum / excesses;
    }
}

}  // namespace arraycnv
