/*
 * Tests the removal of GC-related waves from LRR on synthetic data whose true noise is known. A
 * sample is noise plus a smooth function of two GC columns; a GcDesign is built from the columns
 * and the sample is fitted against it, either in place or into a new vector. Comparing the result
 * with the stored noise shows what is left of the wave. The other tests cover markers and inputs
 * the adjustment must not touch, and the knots of the fitted shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "normalise/gc_adjustment.h"
#include "support/vectors.h"

namespace arraycnv::testing {
namespace {

constexpr int kMarkers = 20000;

// Two GC columns that vary at different scales, and a wave that follows them.
GcCovariates TwoColumns(int n) {
    GcCovariates gc;
    gc.names = {"GC", "GC50000"};
    gc.percent.assign(2, std::vector<float>(static_cast<std::size_t>(n)));
    // The first column runs from 35 to 45 with a period of about 1,885 markers, the second from 36
    // to 48 with one of about 232.
    for (int g = 0; g < n; ++g) {
        gc.percent[0][static_cast<std::size_t>(g)] = static_cast<float>(40.0 +
                                                                        5.0 * std::sin(g / 300.0));
        gc.percent[1][static_cast<std::size_t>(g)] = static_cast<float>(42.0 +
                                                                        6.0 * std::cos(g / 37.0));
    }
    return gc;
}

double Wave(const GcCovariates& gc, int g) {
    // A sine of amplitude 5 has a standard deviation of about 3.5 and one of amplitude 6 about
    // 4.2, so both terms have roughly unit spread. The tanh makes the wave non-linear and keeps it
    // within 0.1 of zero.
    const double z1 = (gc.percent[0][static_cast<std::size_t>(g)] - 40.0) / 3.5;
    const double z2 = (gc.percent[1][static_cast<std::size_t>(g)] - 42.0) / 4.2;
    return 0.1 * std::tanh(0.8 * z1 + 0.6 * z2);
}

// Noise (sd 0.15) plus the wave, and a one-copy deletion at markers 5000-5199.
struct WavySample {
    Vector<float> noise, lrr;
};

WavySample MakeSample(const GcCovariates& gc, int n) {
    std::mt19937 engine(7);
    std::normal_distribution<double> normal(0.0, 0.15);
    WavySample s{Vector<float>(n, 0.0f), Vector<float>(n, 0.0f)};
    for (int g = 0; g < n; ++g) {
        // The deletion is part of the noise, so adjusted minus noise leaves it out and a fit that
        // flattened it would show up as a difference.
        s.noise[g] = static_cast<float>(normal(engine) + (g >= 5000 && g < 5200 ? -0.66 : 0.0));
        s.lrr[g] = static_cast<float>(s.noise[g] + Wave(gc, g));
    }
    return s;
}

// Mean of a - b over the half-open range [from, to), which must not be empty because the sum is
// divided by its length.
double MeanDifference(const Vector<float>& a, const Vector<float>& b, int from, int to) {
    double sum = 0.0;
    for (int g = from; g < to; ++g) sum += a[g] - b[g];
    return sum / (to - from);
}

TEST(GcAdjustment, RemovesTheGcWaveAndKeepsLevelAndDeletion) {
    const GcCovariates gc = TwoColumns(kMarkers);
    const GcDesign design(gc);
    ASSERT_EQ(design.columns(), 2);
    const WavySample s = MakeSample(gc, kMarkers);
    GcFit fit;
    const Vector<float> adjusted = GcAdjustedLrr(s.lrr, design, &fit);
    ASSERT_TRUE(fit.applied);
    EXPECT_EQ(fit.markers, kMarkers);
    // What is left beyond the noise: a constant (the level the sample keeps) and the small
    // misfit of a shape drawn through 40 knots.
    double sum = 0.0, squares = 0.0, waveSquares = 0.0;
    for (int g = 0; g < kMarkers; ++g) {
        const double left = adjusted[g] - s.noise[g];
        sum += left;
        squares += left * left;
        waveSquares += Wave(gc, g) * Wave(gc, g);
    }
    const double mean = sum / kMarkers;
    // The spread is taken about the mean, so a constant offset does not count as wave left behind;
    // the offset has its own bound below.
    const double leftSd = std::sqrt(squares / kMarkers - mean * mean);
    EXPECT_LT(std::fabs(mean), 0.01);
    EXPECT_LT(leftSd, 0.25 * std::sqrt(waveSquares / kMarkers));
    // The deletion is an outlier to the robust fit: it keeps its depth.
    EXPECT_NEAR(MeanDifference(adjusted, s.noise, 5000, 5200), 0.0, 0.02);
    // The deletion covers 1% of the markers, yet would raise a plain standard deviation to about
    // 0.164, outside this tolerance.
    EXPECT_NEAR(fit.residualScale, 0.15, 0.01);
}

TEST(GcAdjustment, LeavesMarkersWithoutGcOrGoodLrrAsTheyAre) {
    WavySample s = MakeSample(TwoColumns(kMarkers), kMarkers);
    // A second copy takes the NaN: had the sample been built from it, its wave, and so its LRR at
    // marker 10, would be NaN and equal to nothing.
    GcCovariates gc = TwoColumns(kMarkers);
    gc.percent[1][10] = NAN;
    s.lrr[20] = -1000.0f;
    s.lrr[30] = -100.0f;
    const Vector<float> adjusted = GcAdjustedLrr(s.lrr, GcDesign(gc));
    EXPECT_EQ(adjusted[10], s.lrr[10]);
    EXPECT_EQ(adjusted[20], -1000.0f);
    EXPECT_EQ(adjusted[30], -100.0f);
    // An ordinary marker does change, which shows that the fit ran and the three above were left
    // out of it individually.
    EXPECT_NE(adjusted[40], s.lrr[40]);
}

TEST(GcAdjustment, WithoutUsableCovariatesOrEnoughMarkersChangesNothing) {
    GcCovariates flat = TwoColumns(kMarkers);
    // A constant column carries no information about a wave, so the design keeps none of them.
    for (auto& column : flat.percent) std::fill(column.begin(), column.end(), 41.0f);
    const GcDesign flatDesign(flat);
    EXPECT_EQ(flatDesign.columns(), 0);
    const WavySample s = MakeSample(TwoColumns(kMarkers), kMarkers);
    GcFit fit;
    Vector<float> lrr(s.lrr);
    AdjustLrrForGc(lrr, flatDesign, &fit);
    EXPECT_FALSE(fit.applied);
    for (int g = 0; g < kMarkers; ++g) ASSERT_EQ(lrr[g], s.lrr[g]);

    const GcCovariates few = TwoColumns(999);  // four bins of 250 markers are needed
    const WavySample small = MakeSample(few, 999);
    Vector<float> smallLrr(small.lrr);
    AdjustLrrForGc(smallLrr, GcDesign(few), &fit);
    EXPECT_FALSE(fit.applied);
    for (int g = 0; g < 999; ++g) ASSERT_EQ(smallLrr[g], small.lrr[g]);
}

TEST(GcAdjustment, OneColumnInWholePercentGivesOneKnotPerValue) {
    GcCovariates gc = TwoColumns(kMarkers);
    gc.names.resize(1);
    gc.percent.resize(1);
    for (float& v : gc.percent[0]) v = std::round(v);  // 35 to 45: eleven values
    GcFit fit;
    // The wave still follows both columns while the design knows one, so only the form of the fit
    // is checked, not how well it removes the wave.
    GcAdjustedLrr(MakeSample(TwoColumns(kMarkers), kMarkers).lrr, GcDesign(gc), &fit);
    ASSERT_TRUE(fit.applied);
    EXPECT_EQ(fit.slopes.size(), 1u);
    EXPECT_LE(fit.knots.size(), 11u);
    EXPECT_GE(fit.knots.size(), 5u);
    // Strictly rising knots mean that repeated percentages have not produced two knots at one
    // place.
    for (std::size_t j = 1; j < fit.knots.size(); ++j) EXPECT_LT(fit.knots[j - 1], fit.knots[j]);
}

}  // namespace
}  // namespace arraycnv::testing
