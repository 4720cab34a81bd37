/*
 * Simulates samples over 40000 evenly spaced markers at frequency 1/2 and compares LRR and BAF
 * statistics with the signal model or the chosen settings. Each test builds a map, draws a founder
 * mosaic from it, and hands both to SimulateSampleSignals, which fills lrr and baf. Describe then
 * reduces a marker range to a few numbers. The generator runs on from one simulation to the next,
 * so adding, dropping or reordering one changes the random values of those after it.
 */
#include "model/sample_signal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arraycnv {
namespace {

MarkerMap CommonSnpMap(int n) {
    MarkerMap map;
    for (int i = 0; i < n; ++i) {
        map.name.push_back("rs" + std::to_string(i + 1));
        map.chr.push_back(1);
        // The 3000 bp spacing is tied to the wave test, whose period is written as 400 of these
        // steps.
        map.pos.push_back(1 + i * 3000);
        map.pfb.push_back(0.5);
    }
    return map;
}

struct Stretch {
    double lrrMean = 0, lrrSd = 0, heterozygous = 0, middle = 0;
};

// LRR mean and sd, the share of BAF in (0.3, 0.7) and in (0.25, 0.42) over markers [a, b].
Stretch Describe(const std::vector<float>& lrr, const std::vector<float>& baf, int a, int b) {
    Stretch s;
    const double n = b - a + 1;
    double sum = 0, squares = 0;
    for (int i = a; i <= b; ++i) {
        sum += lrr[i];
        squares += lrr[i] * lrr[i];
        // Each comparison adds 0 or 1, so these fields hold counts until divided by n. A NaN BAF
        // fails both band tests yet still counts in n, while a NaN LRR makes the mean and sd NaN.
        s.heterozygous += baf[i] > 0.3 && baf[i] < 0.7;
        s.middle += baf[i] > 0.25 && baf[i] < 0.42;
    }
    s.lrrMean = sum / n;
    s.lrrSd = std::sqrt(squares / n - s.lrrMean * s.lrrMean);
    s.heterozygous /= n;
    s.middle /= n;
    return s;
}

TEST(SimulateSampleSignals, PlantedCopyNumbersShapeLrrAndBaf) {
    constexpr int kMarkers = 40000;
    const MarkerMap map = CommonSnpMap(kMarkers);
    Rng rng(8);
    const HaplotypeMosaic mosaic(map, MosaicSettings{}, rng);
    // Normal stretch, one-copy loss, duplication, homozygous loss.
    const std::vector<PlantedCnv> cnvs = {
        {1, 10000, 19999, 1}, {1, 20000, 29999, 3}, {1, 30000, 39999, 0}};
    std::vector<float> lrr, baf;
    SimulateSampleSignals(map, mosaic, cnvs, SampleSettings{}, rng, lrr, baf);
    ASSERT_EQ(static_cast<int>(lrr.size()), kMarkers);
    const SignalModel model;
    // The ranges repeat the planted ones, both ends inclusive. Markers 0 to 9999 lie under no
    // event and keep two copies, hence index 2 of the model's sds below.
    const Stretch normal = Describe(lrr, baf, 0, 9999);
    const Stretch loss = Describe(lrr, baf, 10000, 19999);
    const Stretch gain = Describe(lrr, baf, 20000, 29999);
    const Stretch none = Describe(lrr, baf, 30000, 39999);
    EXPECT_NEAR(normal.lrrMean, 0.0, 0.01);
    EXPECT_NEAR(normal.lrrSd, model.lrrSd[2], 0.01);
    EXPECT_NEAR(loss.lrrMean, model.lrrMean[1], 0.01);
    EXPECT_NEAR(gain.lrrMean, model.lrrMean[3], 0.01);
    EXPECT_NEAR(none.lrrMean, model.lrrMean[0], 0.05);
    // Near half the markers are heterozygous at frequency 1/2 (mosaic founders shift it).
    EXPECT_GT(normal.heterozygous, 0.35);
    // One copy left: no heterozygous markers apart from uniform outliers.
    EXPECT_LT(loss.heterozygous, 0.01);
    // Duplications put heterozygous markers at 1/3 and 2/3; at copy number 0 BAF is uniform.
    EXPECT_GT(gain.middle, 0.15);
    EXPECT_LT(normal.middle, 0.02);
    // A uniform BAF falls in a band with a chance equal to its width, here 0.7 - 0.3 = 0.4.
    EXPECT_NEAR(none.heterozygous, 0.4, 0.02);
}

TEST(SimulateSampleSignals, NoiseSettings) {
    constexpr int kMarkers = 40000;
    const MarkerMap map = CommonSnpMap(kMarkers);
    Rng rng(9);
    const HaplotypeMosaic mosaic(map, MosaicSettings{}, rng);
    std::vector<float> lrr, baf;

    SampleSettings heavy;
    heavy.heavyTails = true;
    heavy.noiseScale = 2.0;
    SimulateSampleSignals(map, mosaic, {}, heavy, rng, lrr, baf);
    const Stretch s = Describe(lrr, baf, 0, kMarkers - 1);
    EXPECT_NEAR(s.lrrSd, 2.0 * 0.16, 0.02);
    int beyondFourSd = 0;
    for (float x : lrr) beyondFourSd += std::fabs(x) > 4 * s.lrrSd;
    EXPECT_GT(beyondFourSd, 40) << "a normal would give about 2.5 in 40000";

    SampleSettings missing;
    missing.nanFraction = 0.1;
    SimulateSampleSignals(map, mosaic, {}, missing, rng, lrr, baf);
    int nan = 0;
    for (int i = 0; i < kMarkers; ++i) {
        // A missing marker must lose LRR and BAF together, so counting the NaNs of one array is
        // enough.
        ASSERT_EQ(std::isnan(lrr[i]), std::isnan(baf[i]));
        nan += std::isnan(lrr[i]);
    }
    EXPECT_NEAR(nan / static_cast<double>(kMarkers), 0.1, 0.01);

    SampleSettings wave;
    wave.waveAmplitude = 0.2;
    wave.wavePeriodBp = 3000.0 * 400;
    // Noise is scaled almost to nothing so that single markers can be compared with the wave. A
    // period of 1.2 Mb spans 400 markers, which puts the crest at marker 100 and the trough at
    // marker 300.
    wave.noiseScale = 1e-6;
    SimulateSampleSignals(map, mosaic, {}, wave, rng, lrr, baf);
    EXPECT_NEAR(lrr[100], 0.2f, 1e-4);  // a quarter period in
    EXPECT_NEAR(lrr[300], -0.2f, 1e-4);

    // A one-copy loss over the first half: its heterozygous band holds only BAF outliers,
    // 0.4 of them.
    SampleSettings outliers;
    outliers.bafOutlierFraction = 0.25;
    SimulateSampleSignals(map, mosaic, {{1, 0, kMarkers / 2 - 1, 1}}, outliers, rng, lrr, baf);
    EXPECT_NEAR(Describe(lrr, baf, 0, kMarkers / 2 - 1).heterozygous, 0.25 * 0.4, 0.01);

    SampleSettings drift;
    drift.bafDrift = 0.05;
    // Uniform outliers inside the band would pull its mean towards 0.5, so they are switched off.
    // What remains there are heterozygous markers centred at 0.5 + 0.05.
    drift.bafOutlierFraction = 0.0;
    SimulateSampleSignals(map, mosaic, {}, drift, rng, lrr, baf);
    double sum = 0.0;
    int heterozygous = 0;
    for (float b : baf)
        if (b > 0.3f && b < 0.7f) {
            sum += b;
            ++heterozygous;
        }
    EXPECT_NEAR(sum / heterozygous, 0.55, 0.005);
}

}  // namespace
}  // namespace arraycnv
