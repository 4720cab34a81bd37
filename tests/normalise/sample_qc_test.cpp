#include <gtest/gtest.h>

#include <cmath>

#include "normalise/sample_qc.h"
#include "support/vectors.h"

namespace arraycnv::testing {
namespace {

// Tiles given by hand: four tiles of 10 markers and one of 9 (too few to count).
QcMarkers FiveTiles(bool withGc) {
    QcMarkers m;
    m.tileStart = {0, 10, 20, 30, 40, 49};
    m.snp.assign(49, 1);
    m.hasGc = withGc;
    if (withGc) m.tileGc = {40.0, 42.0, 44.0, 46.0, 50.0};
    return m;
}

// LRR whose tile medians are 0, 0.1, 0.3 and 0.6 (the short tile reads 5).
Vector<float> TileSignal() {
    const float level[] = {0.0f, 0.1f, 0.3f, 0.6f, 5.0f};
    Vector<float> lrr(49, 0.0f);
    for (int g = 0; g < 49; ++g) lrr[g] = level[g / 10] + ((g % 10) - 4.5f) * 0.001f;
    return lrr;
}

TEST(Waviness, IsTheMedianDeviationOfTileMedians) {
    const Waviness w = MeasureWaviness(TileSignal(), FiveTiles(false));
    EXPECT_EQ(w.tiles, 4);
    // Median of (0, 0.1, 0.3, 0.6) is 0.2; deviations 0.2, 0.1, 0.1, 0.4; their median 0.15.
    EXPECT_NEAR(w.wf, 0.15, 1e-6);
    EXPECT_TRUE(std::isnan(w.gcwf));
}

TEST(Waviness, GcWavinessCarriesTheSignOfTheGcCorrelation) {
    const Waviness up = MeasureWaviness(TileSignal(), FiveTiles(true));
    EXPECT_GT(up.gcwf, 0.9 * up.wf);
    EXPECT_LE(up.gcwf, up.wf);
    Vector<float> falling = TileSignal();
    for (int g = 0; g < 49; ++g) falling[g] = -falling[g];
    const Waviness down = MeasureWaviness(falling, FiveTiles(true));
    EXPECT_NEAR(down.wf, up.wf, 1e-6);
    EXPECT_NEAR(down.gcwf, -up.gcwf, 1e-6);
}

TEST(Waviness, MissingValuesDoNotCountAndTooFewTilesGiveNotANumber) {
    Vector<float> lrr = TileSignal();
    lrr[0] = -1000.0f;  // the first tile keeps 9 good values: it no longer counts
    const Waviness w = MeasureWaviness(lrr, FiveTiles(true));
    EXPECT_EQ(w.tiles, 3);
    // Medians 0.1, 0.3, 0.6: median 0.3, deviations 0.2, 0, 0.3.
    EXPECT_NEAR(w.wf, 0.2, 1e-6);
    Vector<float> empty(49, -1000.0f);
    EXPECT_TRUE(std::isnan(MeasureWaviness(empty, FiveTiles(true)).wf));
}

TEST(SignalFigures, CountOnlyWhatEachFigureDefines) {
    QcMarkers m = FiveTiles(false);
    m.snp.assign(8, 1);
    m.snp[7] = 0;  // a copy-number probe
    const Vector<float> lrr = ToVector({0.1f, -0.1f, 0.1f, -0.1f, -3.5f, -1000.0f, 0.1f, -0.1f});
    const Vector<float> baf = ToVector({0.0f, 0.5f, 0.22f, 0.78f, 0.5f, 0.5f, 1.0f, 0.5f});
    const SignalFigures f = MeasureSignalFigures(lrr, baf, m);
    // LRR in [-2, 2]: +-0.1 six times (mean 0): SD sqrt(6 x 0.01 / 5).
    EXPECT_NEAR(f.lrrSd, std::sqrt(0.06 / 5.0), 1e-6);
    // BAF of SNPs with good LRR: markers 0-4 and 6; 0.22 and 0.78 drift, 0.5 twice is
    // heterozygous (the probe and the missing marker do not count).
    EXPECT_NEAR(f.bafDrift, 2.0 / 6.0, 1e-12);
    EXPECT_NEAR(f.hetShare, 2.0 / 6.0, 1e-12);
}

}  // namespace
}  // namespace arraycnv::testing
