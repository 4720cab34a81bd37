#include "mosaic/phased_lrr_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "mosaic/event_type.h"

namespace arraycnv {
namespace {

// 40 chromosomes of 5,000 markers, LRR sd 0.16, with a wave of amplitude `wave` and a period of
// 400 markers.
constexpr double kTwoPi = 6.283185307179586;

struct Sample {
    MosaicMarkers markers;
    std::vector<float> lrr, baf;
};

Sample WithWave(double wave) {
    Sample s;
    std::mt19937 rng(2);
    std::normal_distribution<double> noise(0.0, 0.16);
    for (int c = 0; c < 40; ++c) {
        s.markers.chromosomes.push_back({std::to_string(c + 1), c * 5000, 5000, 0});
        for (int i = 0; i < 5000; ++i) {
            s.lrr.push_back(static_cast<float>(wave * std::sin(i * kTwoPi / 400.0) + noise(rng)));
            s.baf.push_back(0.5f);
        }
    }
    return s;
}

TEST(PhasedLrrSupport, RegionalVarianceIsTheWavesAtTheirScale) {
    const Sample plain = WithWave(0.0);
    const RegionalLrrVariance flat(plain.markers, plain.lrr.data(), plain.baf.data(), 0.16, 2.0f);
    EXPECT_LT(flat.at(1000), 0.2 * 0.16 * 0.16 / 1000);
    const Sample wavy = WithWave(0.05);
    const RegionalLrrVariance waves(wavy.markers, wavy.lrr.data(), wavy.baf.data(), 0.16, 2.0f);
    // Stretches of 125 markers (a third of the period) move by about the wave's amplitude;
    // stretches of whole periods hardly at all.
    EXPECT_GT(waves.at(125), 0.02 * 0.02);
    EXPECT_LT(waves.at(2000), 0.1 * waves.at(125));
    EXPECT_EQ(waves.at(10), waves.at(125));  // below the smallest scale: the smallest
}

TEST(PhasedLrrSupport, BacksTheLossOrGainTheShiftPointsTo) {
    const Sample plain = WithWave(0.0);
    const RegionalLrrVariance none(plain.markers, plain.lrr.data(), plain.baf.data(), 0.16, 2.0f);
    const double bdev = DeviationOfEvent(MosaicType::Gain, 0.05);
    const double gainShift = LrrShiftOfEvent(MosaicType::Gain, 0.05, 0.66);
    double shift = 0.0;
    // A gain's shift over 1,000 markers: support for the gain, about (s / se)^2 / 2.
    const double gain = PhasedLrrSupport(gainShift, 1000, bdev, 0.16, none, 0.66, shift);
    EXPECT_NEAR(gain, 0.5 * gainShift * gainShift / (0.16 * 0.16 / 1000), 1.0);
    EXPECT_NEAR(shift, gainShift, 1e-12);
    // A loss's (nearly the same bdev) points the other way.
    PhasedLrrSupport(-gainShift, 1000, bdev, 0.16, none, 0.66, shift);
    EXPECT_LT(shift, 0.0);
    // No shift supports neither; a germline duplication's counts no more than twice the
    // clone's.
    EXPECT_EQ(PhasedLrrSupport(0.0, 1000, bdev, 0.16, none, 0.66, shift), 0.0);
    EXPECT_EQ(shift, 0.0);
    EXPECT_EQ(PhasedLrrSupport(0.4, 1000, bdev, 0.16, none, 0.66, shift),
              PhasedLrrSupport(2.0 * gainShift, 1000, bdev, 0.16, none, 0.66, shift));
    // Waves at the event's scale make the same shift weaker evidence.
    const Sample wavy = WithWave(0.05);
    const RegionalLrrVariance waves(wavy.markers, wavy.lrr.data(), wavy.baf.data(), 0.16, 2.0f);
    EXPECT_LT(PhasedLrrSupport(gainShift, 200, bdev, 0.16, waves, 0.66, shift),
              0.2 * PhasedLrrSupport(gainShift, 200, bdev, 0.16, none, 0.66, shift));
}

}  // namespace
}  // namespace arraycnv
