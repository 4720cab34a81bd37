#include "hmm/emissions.h"

#include <cmath>
#include <numbers>

#include "hmm/noise_model.h"

namespace arraycnv {
namespace {

// LRR: a share of the values are outliers, uniform over a range of 8.
constexpr double kLrrOutlierWeight = 0.001;
constexpr double kLrrOutlierDensity = 0.125;
// BAF: outliers are uniform inside (0, 1), or half their mass at each end.
constexpr double kBafOutlierWeight = 0.01;
// A deleted region's BAF: this share spread inside, the rest at the two ends.
constexpr double kNoCopyInside = 0.9;
constexpr double kNoCopyEnd = 0.05;

// BAF cluster centres and their sds at a spread of 1.
constexpr int kClusters = 7;
constexpr double kCentre[kClusters] = {0.0, 0.25, 1.0 / 3.0, 0.5, 2.0 / 3.0, 0.75, 1.0};
constexpr double kClusterSd[kClusters] = {0.016, 0.042, 0.045, 0.035, 0.045, 0.042, 0.016};
enum Cluster { kC0, kC14, kC13, kC12, kC23, kC34, kC1 };

double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

// The clusters' densities at one BAF value: inside (0, 1) the normal density of the shifted
// value, at either end the mass the normal puts beyond it.
class BafClusters {
public:
    explicit BafClusters(const SampleNoise& noise) : shift_(noise.bafShift) {
        for (int k = 0; k < kClusters; ++k) {
            sd_[k] = noise.bafSpread * kClusterSd[k];
            lowMass_[k] = NormalCdf(-kCentre[k] / sd_[k]);
            highMass_[k] = 1.0 - NormalCdf((1.0 - kCentre[k]) / sd_[k]);
        }
    }

    // 0: inside, 1: at or below 0, 2: at or above 1.
    static int Place(float b) { return b <= 0.0f ? 1 : (b >= 1.0f ? 2 : 0); }

    void at(float b, int place, double* density) const {
        if (place == 1) {
            for (int k = 0; k < kClusters; ++k) density[k] = lowMass_[k];
        } else if (place == 2) {
            for (int k = 0; k < kClusters; ++k) density[k] = highMass_[k];
        } else {
            const double x = b - shift_;
            for (int k = 0; k < kClusters; ++k) {
                const double z = (x - kCentre[k]) / sd_[k];
                density[k] = std::exp(-0.5 * z * z) / (sd_[k] * std::sqrt(2.0 * std::numbers::pi));
            }
        }
    }

private:
    double shift_;
    double sd_[kClusters];
    double lowMass_[kClusters];
    double highMass_[kClusters];
};

double BafTerm(double mixture, int place) {
    const double outlier = place == 0 ? 1.0 : 0.5;
    return std::log((1.0 - kBafOutlierWeight) * mixture + kBafOutlierWeight * outlier);
}

}  // namespace

void LogEmissions(const HmmMarkers& markers, const SampleNoise& noise, const float* lrr,
                  const float* baf, int begin, int end, StateValues* out) {
    const ShapeDensity density(noise.shape);
    const BafClusters clusters(noise);
    const double noCopyTerm[3] = {BafTerm(kNoCopyInside, 0), BafTerm(kNoCopyEnd, 1),
                                  BafTerm(kNoCopyEnd, 2)};
    for (int g = begin; g < end; ++g) {
        StateValues& e = out[g - begin];
        e.fill(0.0);
        if (!HasLrr(lrr[g])) continue;  // the reader stores a missing LRR with a missing BAF
        const double x = lrr[g] - noise.lrrMedian;
        double copyTerm[5];
        for (int k = 0; k < 5; ++k) {
            const double s = noise.lrrScale[k];
            copyTerm[k] = std::log((1.0 - kLrrOutlierWeight) * density((x - kLrrMean[k]) / s) / s +
                                   kLrrOutlierWeight * kLrrOutlierDensity);
        }
        for (int state = 0; state < kStates; ++state) e[state] = copyTerm[kStateCopies[state]];

        const double p = markers.frequency[static_cast<std::size_t>(g)];
        const float b = baf[g];
        if (p < 0.0 || !std::isfinite(b)) continue;
        const double q = 1.0 - p;
        const int place = BafClusters::Place(b);
        double c[kClusters];
        clusters.at(b, place, c);
        const double oneCopy = q * c[kC0] + p * c[kC1];
        const double twoCopies = q * q * c[kC0] + 2.0 * p * q * c[kC12] + p * p * c[kC1];
        const double threeCopies = q * q * q * c[kC0] + 3.0 * p * q * q * c[kC13] +
                                   3.0 * p * p * q * c[kC23] + p * p * p * c[kC1];
        const double fourCopies = q * q * q * q * c[kC0] + 4.0 * p * q * q * q * c[kC14] +
                                  6.0 * p * p * q * q * c[kC12] + 4.0 * p * p * p * q * c[kC34] +
                                  p * p * p * p * c[kC1];
        const double oneCopyTerm = BafTerm(oneCopy, place);
        e[kCN0] += noCopyTerm[place];
        e[kCN1] += oneCopyTerm;
        e[kCN2] += BafTerm(twoCopies, place);
        e[kLOH] += oneCopyTerm;
        e[kCN3] += BafTerm(threeCopies, place);
        e[kCN4] += BafTerm(fourCopies, place);
    }
}

}  // namespace arraycnv
