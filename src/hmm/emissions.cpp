#include "hmm/emissions.h"

#include <cmath>
#include <numbers>

#include "store/missing_lrr.h"

namespace arraycnv {
namespace {

// BAF: outliers are uniform inside (0, 1), or half their mass at each end.
constexpr double kBafOutlierWeight = 0.01;
// A deleted region's BAF: this share spread inside, the rest at the two ends.
constexpr double kNoCopyInside = 0.9;
constexpr double kNoCopyEnd = 0.05;

// BAF cluster centres and their sds at a spread of 1.
constexpr double kCentre[kBafClusters] = {0.0, 0.25, 1.0 / 3.0, 0.5, 2.0 / 3.0, 0.75, 1.0};
constexpr double kClusterSd[kBafClusters] = {0.016, 0.042, 0.045, 0.035, 0.045, 0.042, 0.016};
enum Cluster { kC0, kC14, kC13, kC12, kC23, kC34, kC1 };

// exp of anything below this is 0 exactly (the smallest double above 0 is exp(-744.4), and
// exp rounds results below half of it to 0), so a cluster this far from the value has density
// 0 without calling exp.
constexpr double kExpIsZeroBelow = -750.0;

// Where a BAF value lies: 0 inside (0, 1), 1 at or below 0, 2 at or above 1.
int Place(float b) { return b <= 0.0f ? 1 : (b >= 1.0f ? 2 : 0); }

double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

const double kLogInsideOutlier = std::log(kBafOutlierWeight * 1.0);

double BafTerm(double mixture, int place) {
    const double outlier = place == 0 ? 1.0 : 0.5;
    const double share = (1.0 - kBafOutlierWeight) * mixture + kBafOutlierWeight * outlier;
    // A mixture too small to move the outlier share's double (one copy's alleles at a
    // heterozygous value, some 1e-200) leaves the outlier share alone, whose log is known:
    // the same argument, so the same double std::log returns.
    if (place == 0 && share == kBafOutlierWeight * 1.0) return kLogInsideOutlier;
    return std::log(share);
}

}  // namespace

SampleEmissions::SampleEmissions(const HmmMarkers& markers, const FrequencyClasses& classes,
                                 const SampleNoise& noise)
    : markers_(markers),
      classes_(classes),
      lrrMedian_(noise.lrrMedian),
      lrrDensity_(noise.shape),
      bafShift_(noise.bafShift),
      noCopyTerm_{BafTerm(kNoCopyInside, 0), BafTerm(kNoCopyEnd, 1), BafTerm(kNoCopyEnd, 2)} {
    for (int k = 0; k < 5; ++k) lrrScale_[k] = noise.lrrScale[k];
    for (int k = 0; k < kBafClusters; ++k) {
        sd_[k] = noise.bafSpread * kClusterSd[k];
        normaliser_[k] = sd_[k] * std::sqrt(2.0 * std::numbers::pi);
        endMass_[0][k] = NormalCdf(-kCentre[k] / sd_[k]);
        endMass_[1][k] = 1.0 - NormalCdf((1.0 - kCentre[k]) / sd_[k]);
    }
    for (int end = 0; end < 2; ++end) {
        endTerms_[end].resize(classes.frequency.size());
        endKnown_[end].assign(classes.frequency.size(), 0);
    }
}

// The clusters' densities at one BAF value: inside (0, 1) the normal density of the shifted
// value, at either end the mass the normal puts beyond it.
void SampleEmissions::clusterDensities(float b, int place, double* density) const {
    if (place != 0) {
        for (int k = 0; k < kBafClusters; ++k) density[k] = endMass_[place - 1][k];
        return;
    }
    const double x = b - bafShift_;
    for (int k = 0; k < kBafClusters; ++k) {
        const double z = (x - kCentre[k]) / sd_[k];
        const double exponent = -0.5 * z * z;
        density[k] = exponent < kExpIsZeroBelow ? 0.0 : std::exp(exponent) / normaliser_[k];
    }
}

// The Hardy-Weinberg mixtures of the cluster densities at frequency p and their BAF terms.
SampleEmissions::BafTerms SampleEmissions::Terms(double p, int place, const double* c) {
    const double q = 1.0 - p;
    const double oneCopy = q * c[kC0] + p * c[kC1];
    const double twoCopies = q * q * c[kC0] + 2.0 * p * q * c[kC12] + p * p * c[kC1];
    const double threeCopies = q * q * q * c[kC0] + 3.0 * p * q * q * c[kC13] +
                               3.0 * p * p * q * c[kC23] + p * p * p * c[kC1];
    const double fourCopies = q * q * q * q * c[kC0] + 4.0 * p * q * q * q * c[kC14] +
                              6.0 * p * p * q * q * c[kC12] + 4.0 * p * p * p * q * c[kC34] +
                              p * p * p * p * c[kC1];
    return {BafTerm(oneCopy, place), BafTerm(twoCopies, place), BafTerm(threeCopies, place),
            BafTerm(fourCopies, place)};
}

// At an end the densities are the sample's constant masses, so the terms are a function of the
// frequency alone: worked out at the class's first marker and reused, the same doubles.
const SampleEmissions::BafTerms& SampleEmissions::endTerms(int frequencyClass, int place) {
    const std::size_t i = static_cast<std::size_t>(frequencyClass);
    BafTerms& terms = endTerms_[place - 1][i];
    if (!endKnown_[place - 1][i]) {
        double c[kBafClusters];
        clusterDensities(1.0f, place, c);
        terms = Terms(classes_.frequency[i], place, c);
        endKnown_[place - 1][i] = 1;
    }
    return terms;
}

void SampleEmissions::write(const float* lrr, const float* baf, int begin, int end,
                            StateValues* out) {
    for (int g = begin; g < end; ++g) {
        StateValues& e = out[g - begin];
        e.fill(0.0);
        if (!IsPresentFiniteLrr(lrr[g]))
            continue;  // the reader stores a missing LRR with a missing BAF
        const double x = lrr[g] - lrrMedian_;
        // LOH has two copies' LRR term: one term per copy number, shared.
        double copyTerm[5];
        for (int k = 0; k < 5; ++k) {
            const double s = lrrScale_[k];
            copyTerm[k] = std::log((1.0 - kLrrOutlierWeight) * lrrDensity_((x - kLrrMean[k]) / s) /
                                       s +
                                   kLrrOutlierWeight * kLrrOutlierDensity);
        }
        for (int state = 0; state < kStates; ++state) e[state] = copyTerm[kStateCopies[state]];

        const std::size_t i = static_cast<std::size_t>(g);
        const int frequencyClass = classes_.classOf[i];
        const float b = baf[g];
        if (frequencyClass < 0 || !std::isfinite(b)) continue;
        const int place = Place(b);
        BafTerms inside;
        if (place == 0) {
            double c[kBafClusters];
            clusterDensities(b, place, c);
            inside = Terms(markers_.frequency[i], place, c);
        }
        const BafTerms& terms = place == 0 ? inside : endTerms(frequencyClass, place);
        // LOH keeps both copies of one allele: one copy's BAF mixture.
        e[kCN0] += noCopyTerm_[place];
        e[kCN1] += terms[0];
        e[kCN2] += terms[1];
        e[kLOH] += terms[0];
        e[kCN3] += terms[2];
        e[kCN4] += terms[3];
    }
}

}  // namespace arraycnv
