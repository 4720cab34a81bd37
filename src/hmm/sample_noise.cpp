/*
 * Measures one sample's noise in stages that build on each other. The LRR median and robust sd
 * come first and decide whether the sample is callable; if not, the later fields keep their
 * defaults. Differences between neighbouring markers then pick the noise shape, which turns the
 * robust sd into an LRR scale for each copy number. Last, BAF values in the heterozygous band give
 * that cluster's shift and spread.
 */
#include "hmm/sample_noise.h"

#include <algorithm>
#include <cmath>

#include "containers/order_statistics.h"
#include "detect/sample_calling.h"
#include "hmm/copy_states.h"
#include "hmm/noise_model.h"
#include "store/missing_lrr.h"

namespace arraycnv {
namespace {

// Neighbour differences used to choose the noise shape: about this many pairs, of values
// below this size (after centring).
constexpr long kShapePairs = 20000;
constexpr double kShapeValueLimit = 2.0;
// Heterozygous BAF band and the model's heterozygous BAF sd.
constexpr double kBandLow = 0.25;
constexpr double kBandHigh = 0.75;
constexpr std::size_t kFewestBandValues = 100;
constexpr double kModelHeterozygousSd = 0.035;
constexpr double kLeastSpread = 0.8;
constexpr double kMostSpread = 2.0;

}  // namespace

bool IsCalledChromosome(int chr, int chrid) { return chrid == 0 || chr == chrid; }

double RobustSd(const std::vector<float>& values, double centre) {
    std::vector<double> deviations(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) deviations[i] = std::fabs(values[i] - centre);
    return kMadToSd * LowerMedian(deviations);
}

int FitNoiseShape(const std::vector<double>& differences) {
    std::vector<double> absolute(differences.size());
    for (std::size_t i = 0; i < differences.size(); ++i) absolute[i] = std::fabs(differences[i]);
    const double mad = LowerMedian(absolute);
    // Without spread the scales below would be 0, and d would be divided by 0.
    if (!(mad > 0.0)) return kNoiseShapes - 1;
    int best = 0;
    double bestLikelihood = -INFINITY;
    for (int k = 0; k < kNoiseShapes; ++k) {
        // Each shape is stretched until its median absolute difference matches the data's, so the
        // likelihoods compare form and not width: with mad 0.2 the first shape gets 0.2 / 1.20871
        // = 0.165 and the Gaussian 0.2 / 0.95391 = 0.210.
        const double scale = mad / kDifferenceMad[k];
        double likelihood = 0.0;
        // The outlier term keeps the logarithm finite where the density sinks to 0: a far-off
        // difference adds no less than log(0.000125), about -9.
        for (const double d : differences)
            likelihood += std::log((1.0 - kLrrOutlierWeight) * DifferenceDensity(k, d / scale) /
                                       scale +
                                   kLrrOutlierWeight * kLrrOutlierDensity);
        if (likelihood > bestLikelihood) {
            bestLikelihood = likelihood;
            best = k;
        }
    }
    return best;
}

SampleNoise MeasureSampleNoise(const HmmMarkers& markers, const float* lrr, const float* baf,
                               int chrid) {
    SampleNoise noise;
    // The medians of the values themselves are taken in float, as read: float to double keeps
    // order and value, so it is the same number at half the memory to reorder.
    std::vector<float> values;
    for (int c = 1; c <= markers.autosomes(); ++c) {
        if (!IsCalledChromosome(c, chrid)) continue;
        for (int g = markers.chrStart[c]; g < markers.chrStart[c + 1]; ++g)
            if (IsPresentFiniteLrr(lrr[g])) values.push_back(lrr[g]);
    }
    noise.finiteMarkers = static_cast<long>(values.size());
    if (values.empty()) return noise;
    noise.lrrMedian = LowerMedian(values);
    noise.robustSd = RobustSd(values, noise.lrrMedian);
    noise.callable = noise.robustSd > 0.0 && PassesQualityGate(static_cast<float>(noise.robustSd));
    if (!noise.callable) return noise;

    // Differences of neighbours (first and second, third and fourth, ... of each chromosome)
    // cancel a CNV's mean and a wave, leaving the noise's shape.
    long pairs = 0;
    for (int c = 1; c <= markers.autosomes(); ++c)
        if (IsCalledChromosome(c, chrid))
            pairs += (markers.chrStart[c + 1] - markers.chrStart[c]) / 2;
    // 300000 pairs give a step of 15; below 40000 the step is 1 and no pair is passed over.
    const long step = std::max(1L, pairs / kShapePairs);
    std::vector<double> differences;
    long pair = 0;
    for (int c = 1; c <= markers.autosomes(); ++c) {
        if (!IsCalledChromosome(c, chrid)) continue;
        for (int g = markers.chrStart[c]; g + 1 < markers.chrStart[c + 1]; g += 2, ++pair) {
            // The pair number moves on whether or not the pair is used, so one with missing LRR is
            // not replaced by the next.
            if (pair % step != 0 || !IsPresentFiniteLrr(lrr[g]) || !IsPresentFiniteLrr(lrr[g + 1]))
                continue;
            const double a = lrr[g] - noise.lrrMedian;
            const double b = lrr[g + 1] - noise.lrrMedian;
            if (std::fabs(a) < kShapeValueLimit && std::fabs(b) < kShapeValueLimit)
                differences.push_back(a - b);
        }
    }
    noise.shape = FitNoiseShape(differences);
    // Dividing by kMadToSd gives back the median absolute deviation, which for a symmetric shape
    // is its upper quartile times the scale. A deviation of 0.15 gives 0.15 / 0.76489 = 0.196 for
    // the first shape and 0.222 for the Gaussian.
    const double twoCopyScale = noise.robustSd / (kMadToSd * kUpperQuartile[noise.shape]);
    for (int k = 0; k < 5; ++k) noise.lrrScale[k] = twoCopyScale * kLrrSd[k] / kLrrSd[2];

    std::vector<float> band;
    for (int c = 1; c <= markers.autosomes(); ++c) {
        if (!IsCalledChromosome(c, chrid)) continue;
        for (int g = markers.chrStart[c]; g < markers.chrStart[c + 1]; ++g)
            if (IsPresentFiniteLrr(lrr[g]) && baf[g] > kBandLow && baf[g] < kBandHigh)
                band.push_back(baf[g]);
    }
    // With 100 values or fewer the defaults stay: shift 0 and spread 1.
    if (band.size() > kFewestBandValues) {
        const double centre = LowerMedian(band);
        noise.bafShift = centre - 0.5;
        // A band sd of 0.049 gives a spread of 1.4, while 0.021 gives 0.6, which is raised to 0.8.
        noise.bafSpread = std::clamp(RobustSd(band, centre) / kModelHeterozygousSd, kLeastSpread,
                                     kMostSpread);
    }
    return noise;
}

}  // namespace arraycnv
