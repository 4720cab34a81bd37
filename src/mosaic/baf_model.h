#ifndef ARRAYCNV_MOSAIC_BAF_MODEL_H
#define ARRAYCNV_MOSAIC_BAF_MODEL_H

#include <array>
#include <vector>

namespace arraycnv {

// BAF of a marker that is neither missing nor the wrong kind for the mosaic caller: LRR a
// number above the store's missing value and BAF in [0, 1].
bool HasMosaicSignal(float lrr, float baf);

// Heterozygous band of a marker without a population frequency: only BAF in
// [kHetBandLow, kHetBandHigh] is read, as a heterozygous marker's.
inline constexpr float kHetBandLow = 0.15f;
inline constexpr float kHetBandHigh = 0.85f;

// The sample's own BAF spread, as densities read off its markers: of a heterozygous marker's
// BAF around its centre (by |BAF - centre|, up to kHetNoiseReach) and of a homozygous
// marker's distance to 0 or 1 (up to kHomNoiseReach), in steps of kNoiseStep. Real arrays have
// heavier tails than a normal law; a model that used one would read them as deviation.
struct BafNoise {
    std::vector<double> het;  // density of the signed difference BAF - centre, per |difference|
    std::vector<double> hom;  // density of min(BAF, 1 - BAF)
    double hetSd = 0.035;     // root mean square of BAF - centre

    // Densities at a difference e or distance u (0 beyond their reach), between steps linear.
    double hetDensity(double e) const;
    double homDensity(double u) const;
};

inline constexpr double kNoiseStep = 0.0025;
inline constexpr double kHetNoiseReach = 0.2;
inline constexpr double kHomNoiseReach = 0.15;

// BafNoise of normal laws with SDs hetSd and homSd.
BafNoise NormalBafNoise(double hetSd, double homSd);

// The deviations d = |B fraction - 1/2| of heterozygous markers the segmentation's states
// stand for: state 0 is d = 0 (no event), the last d = 1/2 (loss of heterozygosity).
inline constexpr std::array<double, 18> kDeviationStates = {0.0,   0.02, 0.03, 0.04,  0.05,  0.06,
                                                            0.075, 0.09, 0.11, 0.135, 0.165, 0.2,
                                                            0.25,  0.3,  0.35, 0.4,   0.45,  0.5};
inline constexpr int kStateCount = static_cast<int>(kDeviationStates.size());

// Likelihood of one marker's folded BAF x = |BAF - 1/2| when its heterozygous markers sit at
// 1/2 +- d: a homozygous marker (probability 1 - h) near x = 1/2, a heterozygous one near
// x = d, and 1% of markers anywhere. h is 2p(1 - p) for population frequency p, or 1 for a
// marker read inside the heterozygous band.
class DeviationModel {
public:
    explicit DeviationModel(const BafNoise& noise);

    // Natural log of the likelihood of x given h and d (0 <= d <= 1/2).
    double logLikelihood(double x, double h, double d) const;

    // The same for the segmentation's states, looked up from a table of x and h steps:
    // kStateCount values, valid while the model lives.
    const double* stateLogLikelihoods(float x, float h) const;

    // Probability that a marker with x and h is heterozygous when heterozygous markers sit at
    // 1/2 +- d.
    double heterozygousProbability(double x, double h, double d) const;

    const BafNoise& noise() const { return noise_; }

private:
    double hetDensity(double x, double d) const;

    BafNoise noise_;
    std::vector<double> table_;  // [h step][x step][state]
};

// The sample's BafNoise from the BAF of markers [0, n) with frequencies freq (negative: none)
// and LRR lrr: the heterozygous cluster from BAF 0.3-0.7, the homozygous ones from markers
// with a frequency and BAF below 0.15 or above 0.85, lightly smoothed; NormalBafNoise(0.035,
// 0.016) for a cluster of fewer than 1000 markers.
BafNoise MeasureBafNoise(const float* lrr, const float* baf, const float* freq, int n);

}  // namespace arraycnv

#endif
