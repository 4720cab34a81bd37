#include "detect/segment_scan.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "detect/table_rows.h"

namespace arraycnv {
namespace {

// A start is selected only when its best score is above this.
constexpr float kSelectionThreshold = 3.8f;

// Window weights 1/sqrt(L) for the lengths every ordinary scan uses.
constexpr int kWeightTableSize = 1500;

const std::array<float, kWeightTableSize>& WeightTable() {
    static const std::array<float, kWeightTableSize> table = [] {
        std::array<float, kWeightTableSize> t{};
        for (int L = 1; L < kWeightTableSize; ++L) t[L] = SegmentWeight(L);
        return t;
    }();
    return table;
}

// Best window of start j: running float sums over lengths 1..min(longest, n - j); the first
// (shortest) of equal highest scores wins, and a start without a positive score keeps 0.
// The running sum equals the sum accumulated from the window's first marker; a prefix-sum
// difference would round differently.
void BestWindowOfStart(const float* signal, int n, int j, int longest, const float* weight,
                       float& bestScore, int& bestEnd) {
    const int lastLength = std::min(longest, n - j);
    float sum = 0.0f;
    float best = 0.0f;
    int end = 0;
    for (int L = 1; L <= lastLength; ++L) {
        sum += signal[j + L - 1];
        const float score = weight[L] * sum;
        if (score > best) {
            best = score;
            end = j + L - 1;
        }
    }
    bestScore = best;
    bestEnd = end;
}

// Starts handled side by side in vector registers. Each lane runs exactly the float steps of
// BestWindowOfStart (IEEE add, multiply and compare per lane), so results do not change.
constexpr int kLanes = 4;
using LaneFloats = float __attribute__((vector_size(kLanes * sizeof(float))));
using LaneInts = int __attribute__((vector_size(kLanes * sizeof(int))));

// BestWindowOfStart for the starts j0 onwards, one per lane, all of whose windows fit the signal.
// Inlined into each caller, so that it is compiled for that caller's vector registers.
template <typename Floats, typename Ints>
__attribute__((always_inline)) inline void BestWindowsOfStarts(const float* signal, int j0,
                                                               int longest, const float* weight,
                                                               float* bestScore, int* bestEnd) {
    constexpr int Lanes = sizeof(Floats) / sizeof(float);
    Floats sum = {};
    Floats best = {};
    Ints end = {};
    Ints last;
    for (int lane = 0; lane < Lanes; ++lane) last[lane] = j0 + lane;
    for (int L = 1; L <= longest; ++L) {
        Floats next;
        std::memcpy(&next, signal + j0 + L - 1, sizeof next);
        sum += next;
        const Floats score = weight[L] * sum;
        const Ints better = score > best;
        best = better ? score : best;
        end = better ? last : end;
        last += 1;
    }
    std::memcpy(bestScore + j0, &best, sizeof best);
    std::memcpy(bestEnd + j0, &end, sizeof end);
}

void BestWindowsOfLanes(const float* signal, int j0, int longest, const float* weight,
                        float* bestScore, int* bestEnd) {
    BestWindowsOfStarts<LaneFloats, LaneInts>(signal, j0, longest, weight, bestScore, bestEnd);
}

// Twice the lanes at a time, in the wider registers of processors that have them.
#if defined(__x86_64__) && defined(__GNUC__)
constexpr int kWideLanes = 2 * kLanes;
using WideFloats = float __attribute__((vector_size(kWideLanes * sizeof(float))));
using WideInts = int __attribute__((vector_size(kWideLanes * sizeof(int))));

__attribute__((target("avx2"))) void BestWindowsOfWideLanes(const float* signal, int j0,
                                                            int longest, const float* weight,
                                                            float* bestScore, int* bestEnd) {
    BestWindowsOfStarts<WideFloats, WideInts>(signal, j0, longest, weight, bestScore, bestEnd);
}

bool HasWideLanes() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Best score and best end of every start of one scan. Kept per thread and only ever grown:
// a chromosome is scanned once or twice per homozygous run, mostly over a few markers, and
// these scans then allocate nothing.
struct StartBests {
    std::vector<float> score;
    std::vector<int> end;
};

StartBests& StartBestsFor(int n) {
    thread_local StartBests bests;
    if (bests.score.size() < static_cast<std::size_t>(n)) {
        bests.score.resize(static_cast<std::size_t>(n));
        bests.end.resize(static_cast<std::size_t>(n));
    }
    return bests;
}

}  // namespace

float SegmentWeight(int L) { return static_cast<float>(1.0 / std::sqrt(static_cast<double>(L))); }

int StoreScore(float score) {
    const float scaled = 1e6f * score;
    if (std::isnan(scaled)) return 0;
    // 2^31 is the first float past INT_MAX; -2^31 itself converts exactly.
    if (scaled >= 2147483648.0f) return INT_MAX;
    if (scaled < -2147483648.0f) return INT_MIN;
    return static_cast<int>(scaled);
}

float StoredScore(int v) { return static_cast<float>(v) / 1e6f; }

Matrix<int> DetectSegment(const Vector<float>& signal, int minLen, int maxLen) {
    return DetectSegment(signal.data(), signal.dim(), minLen, maxLen);
}

Matrix<int> DetectSegment(const float* signal, int n, int minLen, int maxLen) {
    TableRows<3> segments;
    if (n <= 0 || maxLen <= 1) return segments.table();
    const int longest = std::min(maxLen - 1, n);

    // Re-scans of long merged regions need weights past the fixed table, computed alike.
    std::vector<float> longWeights;
    const float* weight = WeightTable().data();
    if (longest >= kWeightTableSize) {
        longWeights.resize(static_cast<std::size_t>(longest) + 1);
        std::copy(WeightTable().begin(), WeightTable().end(), longWeights.begin());
        for (int L = kWeightTableSize; L <= longest; ++L) longWeights[L] = SegmentWeight(L);
        weight = longWeights.data();
    }

    // Every start's entries are written before the selection reads them.
    StartBests& bests = StartBestsFor(n);
    float* bestScore = bests.score.data();
    int* bestEnd = bests.end.data();
    // Starts whose windows all fit are taken kWideLanes or kLanes at a time, the rest one by
    // one.
    int j = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideLanes())
        for (; j + kWideLanes - 1 + longest <= n; j += kWideLanes)
            BestWindowsOfWideLanes(signal, j, longest, weight, bestScore, bestEnd);
#endif
    for (; j + kLanes - 1 + longest <= n; j += kLanes)
        BestWindowsOfLanes(signal, j, longest, weight, bestScore, bestEnd);
    for (; j < n; ++j) BestWindowOfStart(signal, n, j, longest, weight, bestScore[j], bestEnd[j]);

    for (j = 0; j < n; ++j) {
        const float best = bestScore[j];
        if (!(best > kSelectionThreshold)) continue;
        const int end = bestEnd[j];
        bool outscored = false;
        for (int k = j + 1; k < end && !outscored; ++k) outscored = bestScore[k] > best;
        if (outscored) continue;
        // A window shorter than minLen is accepted all the same: it blocks the starts it
        // covers, and only its row is dropped.
        if (end - j + 1 >= minLen) segments.add({j, end, StoreScore(best)});
        // Accepting j clears the best scores of j+1..end. Later starts lie past end and look
        // only further right, so stepping over the window has the same effect as clearing it.
        j = end;
    }
    return segments.table();
}

}  // namespace arraycnv
