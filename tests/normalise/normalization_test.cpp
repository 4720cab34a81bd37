#include "normalise/normalization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "store/intensity.h"
#include "support/vectors.h"

namespace arraycnv {
namespace {

using testing::ToVector;

// The normal score that a value of the given rank among n receives, rounded to float.
float scoreOfRank(int rank, int n) { return static_cast<float>(qnorm((rank + 0.5) / n)); }

TEST(NormalizeSample, FiguresComeFromTheRawLrrAndSignalsAreRewritten) {
    Vector<float> lrr = ToVector({0.25f, -1000, 0.75f, 0.5f, 0});
    Vector<float> baf = ToVector({0, 0.45f, 0.55f, 1, 0.6f});

    const Vector<float> figures = NormalizeSample(lrr, baf, 6);

    ASSERT_EQ(figures.dim(), 2);
    EXPECT_EQ(figures[0], 0.25f);
    EXPECT_EQ(figures[1], static_cast<float>(std::sqrt(0.0625 / 0.4549)));
    EXPECT_NEAR(figures[1], 0.371, 5e-4);

    // Filled and centred (0, 0.25, 0.5, 0.25, -0.25): ranks (1, 2, 4, 3, 0), the tie at 0.25
    // broken as the partition sort leaves it.
    const int ranks[] = {1, 2, 4, 3, 0};
    const double approx[] = {-0.524, 0, 1.28, 0.524, -1.28};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lrr[i], scoreOfRank(ranks[i], 5)) << i;
        EXPECT_NEAR(lrr[i], approx[i], 5e-3) << i;
    }

    const float mean = (0.45f + 0.55f + 0.6f) / 3.0f;
    EXPECT_NEAR(mean, 0.5333, 1e-4);
    EXPECT_EQ(baf[0], 0.0f);
    EXPECT_EQ(baf[1], (0.45f - mean) + 0.5f);
    EXPECT_EQ(baf[2], (0.55f - mean) + 0.5f);
    EXPECT_EQ(baf[3], 1.0f);
    EXPECT_EQ(baf[4], (0.6f - mean) + 0.5f);
    EXPECT_NEAR(baf[1], 0.417, 1e-3);
    EXPECT_NEAR(baf[2], 0.517, 1e-3);
    EXPECT_NEAR(baf[4], 0.567, 1e-3);
}

TEST(NormalizeSample, OnlyValuesStrictlyBeyondTheSinglePrecisionThresholdAreScaled) {
    // Median 0 and median squared deviation 0.25 whatever x is, so sd is fixed in advance.
    // With c = 7 the float product 7 * sd rounds above the exact one, so a value equal to it
    // is inside only when the threshold is kept in single precision.
    const float sd = static_cast<float>(std::sqrt(0.25 / 0.4549));
    const float thr = 7.0f * sd;
    ASSERT_GT(static_cast<double>(thr), 7.0 * static_cast<double>(sd));
    const float above = std::nextafter(thr, std::numeric_limits<float>::infinity());

    for (const float x : {thr, above}) {
        Vector<float> lrr = ToVector({0, 0.5f, -0.5f, 0.5f, -0.5f, x, -x});
        Vector<float> baf(7, 0.0f);
        const Vector<float> figures = NormalizeSample(lrr, baf, 7);
        ASSERT_EQ(figures[0], 0.0f);
        ASSERT_EQ(figures[1], sd);
        if (x == thr) {
            EXPECT_EQ(lrr[5], scoreOfRank(6, 7));
            EXPECT_EQ(lrr[6], scoreOfRank(0, 7));
        } else {
            EXPECT_EQ(lrr[5], above / sd);
            EXPECT_EQ(lrr[6], -above / sd);
        }
        EXPECT_EQ(lrr[0], 0.0f) << "the middle rank of an odd count scores 0";
    }
}

TEST(NormalizeSample, MostlyMissingSampleGetsSpreadOneAndKeepsItsDistances) {
    // Half the values missing: median -1000, every missing squared deviation 0, spread 1.
    Vector<float> lrr = ToVector({0.5f, -1000, -1000, 0.25f});
    Vector<float> baf(4, 0.0f);
    const Vector<float> figures = NormalizeSample(lrr, baf, 6);
    EXPECT_EQ(figures[0], -1000.0f);
    EXPECT_EQ(figures[1], 1.0f);
    const float expected[] = {1000.5f, 1000.375f, 1000.375f, 1000.25f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lrr[i], expected[i]) << i;
}

TEST(NormalizeSample, AllMissingLrrStaysMissingAndBafWithoutBandIsUnchanged) {
    Vector<float> lrr(4, -1000.0f);
    Vector<float> baf = ToVector({0, 1, 0.2f, 0.8f});
    const Vector<float> figures = NormalizeSample(lrr, baf, 6);
    EXPECT_EQ(figures[0], -1000.0f);
    EXPECT_EQ(figures[1], 1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lrr[i], -1000.0f) << i;
    const float untouched[] = {0, 1, 0.2f, 0.8f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(baf[i], untouched[i]) << i;
}

TEST(NormalizeSample, EmptySampleGetsSpreadOne) {
    Vector<float> lrr;
    Vector<float> baf;
    const Vector<float> figures = NormalizeSample(lrr, baf, 6);
    ASSERT_EQ(figures.dim(), 2);
    EXPECT_EQ(figures[0], 0.0f);
    EXPECT_EQ(figures[1], 1.0f);
}

TEST(NormalizationSingle, RewritesTheStoresSignals) {
    Intensity store;
    store.LRR = ToVector({0.25f, -1000, 0.75f, 0.5f, 0});
    store.BAF = ToVector({0, 0.45f, 0.55f, 1, 0.6f});
    Vector<float> lrr = store.LRR;
    Vector<float> baf = store.BAF;
    const Vector<float> expected = NormalizeSample(lrr, baf, 6);

    const Vector<float> figures = store.Normalization_Single(6);
    EXPECT_EQ(figures[0], expected[0]);
    EXPECT_EQ(figures[1], expected[1]);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(store.LRR[i], lrr[i]) << i;
        EXPECT_EQ(store.BAF[i], baf[i]) << i;
    }
}

TEST(Stand1, ZeroSpreadBecomesOne) {
    EXPECT_EQ(stand1(ToVector({1, 1, 1}), 1.0f), 1.0f);
    EXPECT_EQ(stand1(ToVector({-1000, -1000, 0.5f}), -1000.0f), 1.0f);
}

TEST(BAFMean, BandIsStrictAndComparedOnTheWidenedFloat) {
    struct Edge {
        float value;
        bool inside;
    };
    // 0.3f lies just above 0.3 and 0.7f just below 0.7, so both are inside; a comparison
    // against float bounds would put them outside.
    const Edge edges[] = {{0.3f, true}, {0.7f, true}, {0.2999f, false}, {0.7001f, false}};
    for (const Edge& e : edges) {
        const float mean = BAFMean(ToVector({e.value, 0.5f, 0, 1}));
        EXPECT_EQ(mean, e.inside ? (e.value + 0.5f) / 2.0f : 0.5f) << e.value;

        Vector<float> lrr(2, 0.0f);
        Vector<float> baf = ToVector({e.value, 0});
        NormalizeSample(lrr, baf, 6);
        EXPECT_EQ(baf[0], e.inside ? 0.5f : e.value) << e.value;
    }
}

TEST(BAFMean, SumsInSinglePrecision) {
    // Ten float additions of 0.4f drift away from 4; a double sum would give 0.4f back.
    const float mean = BAFMean(Vector<float>(10, 0.4f));
    float sum = 0;
    for (int i = 0; i < 10; ++i) sum = sum + 0.4f;
    EXPECT_EQ(mean, sum / 10.0f);
    EXPECT_NE(mean, 0.4f);
}

TEST(BAFMean, EmptyBandIsNotANumber) {
    EXPECT_TRUE(std::isnan(BAFMean(ToVector({0, 1, 0.3f - 0.01f}))));
}

TEST(Qnorm, IsTheApproximationNotTheExactQuantile) {
    EXPECT_EQ(qnorm(0.5), 0.0);
    for (const double p : {0.25, 0.125, 0.0078125}) EXPECT_EQ(qnorm(p), -qnorm(1 - p)) << p;
    EXPECT_NEAR(qnorm(0.75), 0.6744897501960817, 5e-5);
    const double shortfall = 1.959963984540054 - qnorm(0.975);
    EXPECT_GT(shortfall, 0.002);
    EXPECT_LT(shortfall, 0.004);
    // Exact values of the approximation with pi taken as 3.1415926: the full double pi would
    // move them in the eighth decimal.
    EXPECT_EQ(qnorm(0.975), 0x1.f508903be9fe6p+0);
    EXPECT_EQ(qnorm(1e-6), -0x1.2f641306e6617p+2);
}

}  // namespace
}  // namespace arraycnv
