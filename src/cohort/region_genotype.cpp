/*
 * Finds the most probable copy number of one sample over a run of markers. GenotypeRegion sums,
 * for each copy number, the log densities of the markers' LRR and BAF, and GenotypeQuality weighs
 * the sums with the prior to choose the best and its quality. Working in logs keeps long regions
 * from underflowing.
 */
#include "cohort/region_genotype.h"

#include <algorithm>
#include <cmath>

#include "detect/duplication_window.h"
#include "family/inheritance.h"

namespace arraycnv {
namespace {

constexpr double kLrrOutlierShare = 0.01;
constexpr double kLrrOutlierDensity = 1.0 / 40.0;  // uniform over +-20 normalised units
constexpr double kLogFloor = -700.0;

double NormalDensity(double x, double mean, double sd) {
    const double z = (x - mean) / sd;
    return std::exp(-0.5 * z * z) / (sd * std::sqrt(2.0 * M_PI));
}

// The floor stands in for log(0), which would be minus infinity and rule out a copy number on one
// marker.
double SafeLog(double p) { return p > 0.0 ? std::log(p) : kLogFloor; }

// BAF density of copy number k with population B-allele frequency p. With no copy the
// values are noise that arrays often pile at 0 and 1 as for one copy: half uniform, half
// one copy's, so that BAF hardly tells 0 copies from 1 and the LRR decides.
double BafDensity(double b, int k, double p, const SignalModel& model) {
    // Returning here also keeps k = 0 from the division j / k below.
    if (k == 0) return 0.5 + 0.5 * BafDensity(b, 1, p, model);
    double density = 0.0;
    double weight = std::pow(1.0 - p, k);  // j = 0
    for (int j = 0; j <= k; ++j) {
        const double centre = static_cast<double>(j) / k;
        const double edge = j == 0 || j == k ? 2.0 : 1.0;  // half the normal lies outside [0, 1]
        density += weight * edge * NormalDensity(b, centre, model.BafSd(k, j));
        // Steps to the next binomial weight. For k = 2 and p = 0.3 they run 0.49, 0.42, 0.09. p
        // must be below 1, which the caller's informative markers ensure.
        if (j < k) weight *= static_cast<double>(k - j) / (j + 1) * p / (1.0 - p);
    }
    return (1.0 - model.outlierFraction) * density + model.outlierFraction;
}

}  // namespace

int GenotypeQuality(const std::array<double, kGenotypedCopies>& logLikelihood, int& best) {
    std::array<double, kGenotypedCopies> logPosterior{};
    for (int k = 0; k < kGenotypedCopies; ++k)
        logPosterior[k] = logLikelihood[k] + std::log(kCopyNumberPrior[k]);
    // On a tie the lower copy number wins, as max_element returns the first maximum.
    best = static_cast<int>(std::max_element(logPosterior.begin(), logPosterior.end()) -
                            logPosterior.begin());
    double others = 0.0, all = 0.0;  // posteriors relative to the best's
    for (int k = 0; k < kGenotypedCopies; ++k) {
        // Subtracting the best first keeps its term at 1, so all is at least 1 even where the
        // plain posteriors would underflow to 0.
        const double relative = std::exp(logPosterior[k] - logPosterior[best]);
        all += relative;
        if (k != best) others += relative;
    }
    // The other posteriors can still underflow to 0, whose logarithm has no finite value to round.
    if (others <= 0.0) return kMaxGenotypeQuality;
    const double phred = -10.0 * std::log10(others / all);
    // A share of 0.01 for the others gives 20.
    return static_cast<int>(std::min<double>(kMaxGenotypeQuality, std::lround(phred)));
}

RegionGenotype GenotypeRegion(const TrioMemberSignals& sample, const Intensity& store,
                              const Vector<float>& populationBAF, int chr, int first, int last,
                              const SignalModel& model) {
    RegionGenotype g;
    g.figures = MeasureRegion(sample, store, populationBAF, chr, first, last);
    // Too few markers leave the defaults, 2 copies at quality 0, with genotyped false.
    if (g.figures.measured < kLeastMeasuredMarkers) return g;
    g.genotyped = true;
    const int offset = store.chrStart[chr];
    for (int i = first; i <= last; ++i) {
        const int m = offset + i;
        if (!sample.measured[static_cast<std::size_t>(m)]) continue;
        const double lrr = sample.lrr[m];
        const double p = populationBAF[m];
        const bool baf = IsInformative(populationBAF[m]) && std::isfinite(sample.baf[m]);
        for (int k = 0; k < kGenotypedCopies; ++k) {
            const double lrrDensity = NormalDensity(lrr, kNormalisedLrrMean[k],
                                                    kNormalisedLrrSd[k]);
            // The outlier term, 0.01 / 40 = 0.00025, keeps each marker's log density above about
            // -8.3, so one stray value cannot decide the region.
            g.logLikelihood[k] += SafeLog((1.0 - kLrrOutlierShare) * lrrDensity +
                                          kLrrOutlierShare * kLrrOutlierDensity);
            if (baf) g.logLikelihood[k] += SafeLog(BafDensity(sample.baf[m], k, p, model));
        }
    }
    g.quality = GenotypeQuality(g.logLikelihood, g.copies);
    return g;
}

}  // namespace arraycnv
