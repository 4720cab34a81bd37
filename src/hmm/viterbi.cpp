#include "hmm/viterbi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "containers/first_seen_numbers.h"

namespace arraycnv {
namespace {

// The chance of a change grows with the distance: 1 - exp(-d / scale), relative to its value
// at this distance, where the rates below hold.
constexpr double kRateDistance = 5000.0;
constexpr double kShortScale = 1e5;
constexpr double kLongScale = 1e8;
// A row's chance of leaving its state never exceeds this.
constexpr double kMostLeaving = 0.999;

// Markers ahead of the one in hand whose transition matrix is fetched into cache.
constexpr std::size_t kPrefetchAhead = 12;

constexpr double kInitial[kStates] = {1e-5, 1e-4, 0.998, 1e-3, 1e-4, 1e-5};
// Around one copy: no copy and the gains of one copy (two copies, of one allele when a lone
// chromosome is duplicated, or of two) as one-step changes; three and four copies rare.
constexpr double kOneCopyInitial[kStates] = {1e-4, 0.998, 1e-5, 1e-4, 1e-6, 1e-6};
constexpr double kFromOne[kStates] = {2.5e-5, 0.0, 1e-6, 1.25e-5, 1e-7, 1e-7};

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
bool IsGainOfOne(int s) { return s == kCN2 || s == kLOH || s == kCN3 || s == kCN4; }
bool SameDirection(int a, int b) {
    return (a == kCN0 && b == kCN1) || (a == kCN1 && b == kCN0) || (a == kCN3 && b == kCN4) ||
           (a == kCN4 && b == kCN3);
}

}  // namespace

void Transitions::setRates(int from, int to, double rate, double longRate) {
    shortRange_[from][to] = rate;
    longRange_[from][to] = longRate;
    logShortRange_[from][to] = std::log(rate);
    logLongRange_[from][to] = std::log(longRate);
}

Transitions::Transitions(double entryScale, CopyState normal) {
    const double* initial = normal == kCN1 ? kOneCopyInitial : kInitial;
    for (int s = 0; s < kStates; ++s) logInitial_[s] = std::log(initial[s]);
    for (int from = 0; from < kStates; ++from) {
        for (int to = 0; to < kStates; ++to) {
            double rate = 0.0, longRate = 0.0;
            if (from == to) {
            } else if (normal == kCN1) {
                // Every change is a CNV of its own, back to one copy at the rate of two copies'.
                if (from == kCN1)
                    rate = kFromOne[to] * entryScale;
                else if (to == kCN1)
                    rate = kBackToTwo;
                else
                    rate = IsGainOfOne(from) && IsGainOfOne(to) ? kSameDirection : kOther;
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
            setRates(from, to, rate, longRate);
        }
    }
}

void Transitions::logMatrix(long d, double* logP) const {
    const double distance = d < 1 ? 1.0 : static_cast<double>(d);
    const double f = DistanceFactor(distance, kShortScale);
    const double fLong = DistanceFactor(distance, kLongScale);
    // Every rate of a row is one constant times f (or fLong), so its log is the constant's
    // log plus log f, and a row scaled down adds the log of its scale.
    const double logF = std::log(f);
    const double logFLong = std::log(fLong);
    double lastLeaving = -1.0, logStaying = 0.0;
    for (int from = 0; from < kStates; ++from) {
        double leaving = 0.0;
        for (int to = 0; to < kStates; ++to)
            leaving += shortRange_[from][to] * f + longRange_[from][to] * fLong;
        double logScale = 0.0;
        if (leaving > kMostLeaving) {
            logScale = std::log(kMostLeaving / leaving);
            leaving = kMostLeaving;
        }
        double* row = logP + from * kStates;
        for (int to = 0; to < kStates; ++to) {
            if (to == from) continue;
            row[to] = (longRange_[from][to] > 0.0 ? logLongRange_[from][to] + logFLong
                                                  : logShortRange_[from][to] + logF) +
                      logScale;
        }
        // Rows that leave alike (the four CNV states do) share the log of what stays.
        if (leaving != lastLeaving) {
            lastLeaving = leaving;
            logStaying = std::log(1.0 - leaving);
        }
        row[from] = logStaying;
    }
}

TransitionTable::TransitionTable(const HmmMarkers& markers, const Transitions& transitions)
    : matrixOf_(markers.position.size(), 0) {
    std::copy(transitions.logInitial(), transitions.logInitial() + kStates, logInitial_.begin());
    // The distances numbered in the order they first occur, then one matrix each, made in
    // place.
    FirstSeenNumbers matrixAt;
    std::vector<long> distances;
    for (int c = 1; c <= markers.autosomes(); ++c) {
        for (int g = markers.chrStart[c] + 1; g < markers.chrStart[c + 1]; ++g) {
            long d = static_cast<long>(markers.position[g]) - markers.position[g - 1];
            if (d < 1) d = 1;
            const auto [number, added] = matrixAt.number(static_cast<std::uint64_t>(d));
            if (added) distances.push_back(d);
            matrixOf_[g] = number;
        }
    }
    // A map without neighbours still has a matrix to point at.
    matrices_.resize(std::max(static_cast<int>(distances.size()), 1), Matrix{});
    for (std::size_t k = 0; k < distances.size(); ++k)
        transitions.logMatrix(distances[k], matrices_[static_cast<int>(k)].data());
}

TransitionTable::TransitionTable(const Transitions& transitions, Vector<Matrix> matrices,
                                 Vector<int> matrixOf)
    : matrices_(std::move(matrices)), matrixOf_(std::move(matrixOf)) {
    std::copy(transitions.logInitial(), transitions.logInitial() + kStates, logInitial_.begin());
    if (matrices_.size() == 0) matrices_.resize(1, Matrix{});
}

void ViterbiPath(const StateValues* emissions, int first, std::size_t n,
                 const TransitionTable& transitions, std::vector<std::uint8_t>& from,
                 std::vector<std::uint8_t>& path) {
    path.resize(n);
    if (n == 0) return;
    from.resize(n * kStates);
    double score[kStates];
    const double* logInitial = transitions.logInitial();
    for (int s = 0; s < kStates; ++s) score[s] = logInitial[s] + emissions[0][s];
    for (std::size_t i = 1; i < n; ++i) {
        // The matrices of a run's many distances do not stay in cache, and which one a marker
        // takes cannot be guessed by the hardware: fetch a later marker's ahead of time.
        if (i + kPrefetchAhead < n)
            transitions.prefetch(first + static_cast<int>(i + kPrefetchAhead));
        const double* logP = transitions.into(first + static_cast<int>(i));
        // Each state's best predecessor, the states tried in index order and replaced only by
        // a strictly better one; all states' searches side by side, row by row of logP.
        double best[kStates];
        int bestFrom[kStates];
        for (int to = 0; to < kStates; ++to) {
            best[to] = score[0] + logP[to];
            bestFrom[to] = 0;
        }
        // Unrolled, so that the searches live in registers.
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
            score[to] = best[to] + emissions[i][to];
            from[i * kStates + to] = static_cast<std::uint8_t>(bestFrom[to]);
        }
    }
    int state = 0;
    for (int s = 1; s < kStates; ++s)
        if (score[s] > score[state]) state = s;
    for (std::size_t i = n; i-- > 0;) {
        path[i] = static_cast<std::uint8_t>(state);
        if (i > 0) state = from[i * kStates + state];
    }
}

}  // namespace arraycnv
