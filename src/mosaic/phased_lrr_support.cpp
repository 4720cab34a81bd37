/*
 * Measures how far a sample's mean LRR wanders over long stretches, and uses that to judge whether
 * the LRR at a phased event agrees with a loss or a gain. The constructor fills one variance per
 * scale; PhasedLrrSupport adds the one for the event's length to the marker noise, so slow waves
 * do not count as evidence.
 */
#include "mosaic/phased_lrr_support.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mosaic/baf_model.h"
#include "mosaic/event_type.h"

namespace arraycnv {
namespace {

// The median of values (reordered).
double Median(std::vector<double>& values) {
    // Takes the upper middle value of an even count; values must not be empty, which the minimum
    // of 20 means ensures.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

RegionalLrrVariance::RegionalLrrVariance(const MosaicMarkers& markers, const float* lrr,
                                         const float* baf, double sd, float clip) {
    std::vector<double> means;
    for (std::size_t k = 0; k < std::size(kScales); ++k) {
        means.clear();
        for (const MosaicChromosome& chr : markers.chromosomes) {
            double sum = 0.0;
            int count = 0;
            for (int g = chr.first; g < chr.first + chr.count; ++g) {
                if (!HasMosaicSignal(lrr[g], baf[g])) continue;
                sum += std::clamp(lrr[g], -clip, clip);
                // Sum and count restart with each chromosome, so leftovers are dropped: 1100
                // markers with a signal give two means at scale 500.
                if (++count < kScales[k]) continue;
                means.push_back(sum / count);
                sum = 0.0;
                count = 0;
            }
        }
        if (means.size() < 20) continue;
        const double centre = Median(means);
        for (double& m : means) m = std::fabs(m - centre);
        const double spread = 1.4826 * Median(means);
        // With sd 0.2 and scale 125 the marker noise explains 0.00032; a spread of 0.02 (0.0004)
        // leaves 0.00008.
        variance_[k] = std::max(0.0, spread * spread - sd * sd / kScales[k]);
    }
}

double RegionalLrrVariance::at(int markers) const {
    std::size_t k = 0;
    while (k + 1 < std::size(kScales) && kScales[k + 1] <= markers) ++k;
    return variance_[k];
}

double PhasedLrrSupport(double lrrShift, int lrrCount, double bdev, double sd,
                        const RegionalLrrVariance& regionalVariance, double compression,
                        double& shift) {
    shift = 0.0;
    if (lrrCount <= 0 || bdev <= 0.0 || bdev >= 0.25) return 0.0;
    const double variance = sd * sd / lrrCount + regionalVariance.at(lrrCount);
    // The cell fractions whose loss and gain give bdev: d = f / (2 (2 - f)), f / (2 (2 + f)).
    const double loss = std::min(4.0 * bdev / (1.0 + 2.0 * bdev), 1.0);
    // A bdev of 0.05 gives a loss in 0.182 of cells or a gain in 0.222.
    const double gain = 4.0 * bdev / (1.0 - 2.0 * bdev);
    double best = 0.0;
    for (const auto& [type, f] :
         {std::pair{MosaicType::Loss, loss}, std::pair{MosaicType::Gain, gain}}) {
        const double expected = LrrShiftOfEvent(type, f, compression);
        const double size = std::fabs(expected);
        const double along = std::min(lrrShift * (expected < 0.0 ? -1.0 : 1.0), 2.0 * size);
        // Positive only once the observed shift passes half the expected one, in its direction.
        const double support = (along * size - 0.5 * size * size) / variance;
        if (support > best) {
            best = support;
            shift = expected;
        }
    }
    return best;
}

}  // namespace arraycnv
