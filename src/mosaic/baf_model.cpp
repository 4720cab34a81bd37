#include "mosaic/baf_model.h"

#include <algorithm>
#include <cmath>

#include "store/intensity.h"

namespace arraycnv {
namespace {

constexpr double kOutlierShare = 0.01;
constexpr double kPi = 3.14159265358979323846;
constexpr int kXSteps = 512;  // x = step / (kXSteps - 1) / 2
constexpr int kHSteps = 34;   // h = step / 64 for steps 0..32; the last step is h = 1

double Normal(double x, double mean, double sd) {
    const double z = (x - mean) / sd;
    return std::exp(-0.5 * z * z) / (sd * std::sqrt(2.0 * kPi));
}

double HOfStep(int step) { return step == kHSteps - 1 ? 1.0 : step / 64.0; }

int StepOfH(float h) {
    if (h > 0.5f) return kHSteps - 1;
    return static_cast<int>(h * 64.0f + 0.5f);
}

// Density at v of a table of steps kNoiseStep, linear between them.
double TableDensity(const std::vector<double>& table, double v) {
    const double at = v / kNoiseStep;
    if (!(at >= 0.0) || at >= static_cast<double>(table.size() - 1)) return 0.0;
    const std::size_t k = static_cast<std::size_t>(at);
    const double w = at - static_cast<double>(k);
    return table[k] * (1.0 - w) + table[k + 1] * w;
}

// Density table of values in [0, reach) (their count per step, smoothed 1-2-1), scaled so
// that it integrates to 1 / scale over [0, reach).
std::vector<double> DensityTable(const std::vector<float>& values, double reach, double scale) {
    const std::size_t steps = static_cast<std::size_t>(std::lround(reach / kNoiseStep)) + 1;
    std::vector<double> counts(steps + 1, 0.0), table(steps, 0.0);
    // Counted at the nearest step, so that the table's linear reading keeps the mass there.
    for (const float v : values)
        counts[static_cast<std::size_t>(std::lround(v / kNoiseStep))] += 1.0;
    for (std::size_t k = 0; k < steps; ++k)
        table[k] = (2.0 * counts[k] + counts[k + 1] + (k > 0 ? counts[k - 1] : counts[k + 1])) /
                   4.0;
    double total = 0.0;
    for (const double v : table) total += v;
    for (double& v : table) v /= total * kNoiseStep * scale;
    return table;
}

}  // namespace

double BafNoise::hetDensity(double e) const { return TableDensity(het, std::fabs(e)); }

double BafNoise::homDensity(double u) const { return TableDensity(hom, u); }

BafNoise NormalBafNoise(double hetSd, double homSd) {
    BafNoise noise;
    noise.hetSd = hetSd;
    for (double e = 0.0; e <= kHetNoiseReach + 1e-12; e += kNoiseStep)
        noise.het.push_back(Normal(e, 0.0, hetSd));
    for (double u = 0.0; u <= kHomNoiseReach + 1e-12; u += kNoiseStep)
        noise.hom.push_back(2.0 * Normal(u, 0.0, homSd));
    return noise;
}

bool HasMosaicSignal(float lrr, float baf) {
    return std::isfinite(lrr) && lrr > kMissingLrr + 1.0f && baf >= 0.0f && baf <= 1.0f;
}

DeviationModel::DeviationModel(const BafNoise& noise) : noise_(noise) {
    table_.resize(static_cast<std::size_t>(kHSteps) * kXSteps * kStateCount);
    std::size_t k = 0;
    for (int hs = 0; hs < kHSteps; ++hs)
        for (int xs = 0; xs < kXSteps; ++xs)
            for (int s = 0; s < kStateCount; ++s)
                table_[k++] = logLikelihood(0.5 * xs / (kXSteps - 1), HOfStep(hs),
                                            kDeviationStates[static_cast<std::size_t>(s)]);
}

// A heterozygous marker's folded BAF x: its difference from 1/2 +- d folded at x = 0 and, as
// BAF is clipped to [0, 1], at x = 1/2. From d = 0.4 on, the cluster takes the homozygous
// clusters' narrower spread, which it reaches at d = 1/2 (loss of heterozygosity).
double DeviationModel::hetDensity(double x, double d) const {
    const double wide = noise_.hetDensity(x - d) + noise_.hetDensity(x + d) +
                        noise_.hetDensity(1.0 - d - x);
    const double w = std::clamp((d - 0.4) / 0.1, 0.0, 1.0);
    if (w == 0.0) return wide;
    const double narrow = 0.5 *
                          (noise_.homDensity(std::fabs(x - d)) + noise_.homDensity(1.0 - d - x));
    return (1.0 - w) * wide + w * narrow;
}

double DeviationModel::logLikelihood(double x, double h, double d) const {
    const double signal = (1.0 - h) * noise_.homDensity(0.5 - x) + h * hetDensity(x, d);
    return std::log((1.0 - kOutlierShare) * signal + 2.0 * kOutlierShare);
}

const double* DeviationModel::stateLogLikelihoods(float x, float h) const {
    const int xs = std::clamp(static_cast<int>(x * 2.0f * (kXSteps - 1) + 0.5f), 0, kXSteps - 1);
    const std::size_t at = (static_cast<std::size_t>(StepOfH(h)) * kXSteps +
                            static_cast<std::size_t>(xs)) *
                           kStateCount;
    return table_.data() + at;
}

double DeviationModel::heterozygousProbability(double x, double h, double d) const {
    const double het = h * hetDensity(x, d);
    const double all = het + (1.0 - h) * noise_.homDensity(0.5 - x);
    return all > 0.0 ? het / all : 0.0;
}

BafNoise MeasureBafNoise(const float* lrr, const float* baf, const float* freq, int n) {
    std::vector<float> het, hom;
    double squares = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!HasMosaicSignal(lrr[i], baf[i])) continue;
        const float b = baf[i];
        const float e = std::fabs(b - 0.5f);
        const float u = std::min(b, 1.0f - b);
        if (e < kHetNoiseReach) {
            het.push_back(e);
            squares += static_cast<double>(e) * e;
        } else if (freq[i] > 0.0f && u < kHomNoiseReach) {
            hom.push_back(u);
        }
    }
    constexpr std::size_t kFewest = 1000;
    BafNoise noise = NormalBafNoise(0.035, 0.016);
    if (het.size() >= kFewest) {
        noise.het = DensityTable(het, kHetNoiseReach, 2.0);
        noise.hetSd = std::sqrt(squares / static_cast<double>(het.size()));
    }
    if (hom.size() >= kFewest) noise.hom = DensityTable(hom, kHomNoiseReach, 1.0);
    return noise;
}

}  // namespace arraycnv
