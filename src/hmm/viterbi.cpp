#include "hmm/viterbi.h"

#include <cmath>

namespace arraycnv {
namespace {

// The chance of a change grows with the distance: 1 - exp(-d / scale), relative to its value
// at this distance, where the rates below hold.
constexpr double kRateDistance = 5000.0;
constexpr double kShortScale = 1e5;
constexpr double kLongScale = 1e8;
// A row's chance of leaving its state never exceeds this.
constexpr double kMostLeaving = 0.999;

constexpr double kInitial[kStates] = {1e-5, 1e-4, 0.998, 1e-3, 1e-4, 1e-5};

// Rates at kRateDistance: from copy number 2 into each state, back to copy number 2, between
// the two deletion or the two gain states, into any other state; LOH back to 2 copies.
constexpr double kFromTwo[kStates] = {1e-6, 2.5e-5, 0.0, 1e-3, 1.25e-5, 1e-6};
constexpr double kBackToTwo = 0.0488;
constexpr double kSameDirection = 1e-3;
constexpr double kOther = 1e-7;
constexpr double kLohBack = 5e-5;

double DistanceFactor(double d, double scale) {
    return -std::expm1(-d / scale) / -std::expm1(-kRateDistance / scale);
}

bool IsCnv(int s) { return s == kCN0 || s == kCN1 || s == kCN3 || s == kCN4; }
bool SameDirection(int a, int b) {
    return (a == kCN0 && b == kCN1) || (a == kCN1 && b == kCN0) || (a == kCN3 && b == kCN4) ||
           (a == kCN4 && b == kCN3);
}

}  // namespace

Transitions::Transitions(double entryScale) {
    for (int from = 0; from < kStates; ++from) {
        for (int to = 0; to < kStates; ++to) {
            double rate = 0.0, longRate = 0.0;
            if (from == to) {
            } else if (from == kCN2) {
                rate = kFromTwo[to] * (IsCnv(to) ? entryScale : 1.0);
            } else if (from == kLOH) {
                if (to == kCN2)
                    longRate = kLohBack;
                else
                    rate = kOther;
            } else if (to == kCN2) {
                rate = kBackToTwo;
            } else {
                rate = SameDirection(from, to) ? kSameDirection : kOther;
            }
            shortRange_[from][to] = rate;
            longRange_[from][to] = longRate;
        }
    }
}

void Transitions::logMatrix(long d, double* logP) const {
    const double distance = d < 1 ? 1.0 : static_cast<double>(d);
    const double f = DistanceFactor(distance, kShortScale);
    const double fLong = DistanceFactor(distance, kLongScale);
    for (int from = 0; from < kStates; ++from) {
        double p[kStates];
        double leaving = 0.0;
        for (int to = 0; to < kStates; ++to) {
            p[to] = shortRange_[from][to] * f + longRange_[from][to] * fLong;
            leaving += p[to];
        }
        const double scale = leaving > kMostLeaving ? kMostLeaving / leaving : 1.0;
        if (scale != 1.0) {
            for (double& v : p) v *= scale;
            leaving = kMostLeaving;
        }
        p[from] = 1.0 - leaving;
        for (int to = 0; to < kStates; ++to) logP[from * kStates + to] = std::log(p[to]);
    }
}

std::vector<std::uint8_t> ViterbiPath(const std::vector<StateValues>& emissions, const int* positions,
                                      const Transitions& transitions) {
    const std::size_t n = emissions.size();
    std::vector<std::uint8_t> path(n);
    if (n == 0) return path;
    std::vector<std::uint8_t> from(n * kStates);
    double score[kStates], next[kStates], logP[kStates * kStates];
    for (int s = 0; s < kStates; ++s) score[s] = std::log(kInitial[s]) + emissions[0][s];
    for (std::size_t i = 1; i < n; ++i) {
        transitions.logMatrix(static_cast<long>(positions[i]) - positions[i - 1], logP);
        for (int to = 0; to < kStates; ++to) {
            int best = 0;
            double bestScore = score[0] + logP[to];
            for (int s = 1; s < kStates; ++s) {
                const double v = score[s] + logP[s * kStates + to];
                if (v > bestScore) {
                    bestScore = v;
                    best = s;
                }
            }
            next[to] = bestScore + emissions[i][to];
            from[i * kStates + to] = static_cast<std::uint8_t>(best);
        }
        for (int s = 0; s < kStates; ++s) score[s] = next[s];
    }
    int state = 0;
    for (int s = 1; s < kStates; ++s)
        if (score[s] > score[state]) state = s;
    for (std::size_t i = n; i-- > 0;) {
        path[i] = static_cast<std::uint8_t>(state);
        if (i > 0) state = from[i * kStates + state];
    }
    return path;
}

}  // namespace arraycnv
