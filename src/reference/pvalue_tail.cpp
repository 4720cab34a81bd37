#include "reference/pvalue_tail.h"

#include <algorithm>
#include <cmath>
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
    double excess = 0.0;
    for (int i = 0; i < k - 1; ++i) excess += best[i] - tail.threshold;
    tail.scale = excess / (k - 1);
    tail.thresholdP = (k + 1.0) / (samples + 1.0);
    tail.fitted = tail.scale > 0.0;
    return tail;
}

double TailP(const ScoreTail& tail, double score) {
    return std::max(kTailPFloor,
                    tail.thresholdP * std::exp(-(score - tail.threshold) / tail.scale));
}

}  // namespace arraycnv
