/*
 * Checks the building blocks of the copy-number model against values worked out by hand or from
 * simulated noise. Transition matrices come first on their own, as flat arrays of log
 * probabilities with the entry at from * kStates + to. The per-marker table is then compared with
 * those same matrices, so its test relies on the ones before it. The last two tests go from noise
 * to model: picking a shape from differences, then measuring a whole sample's centre, spread and
 * heterozygous BAF.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "hmm/copy_states.h"
#include "hmm/hmm_fixture.h"
#include "hmm/noise_model.h"
#include "hmm/sample_noise.h"
#include "hmm/viterbi.h"

namespace arraycnv {
namespace {

// Every row of the transition matrix is a distribution, also where the rates of a row must be
// scaled down (far apart markers) and at distances below 1.
TEST(Transitions, RowsSumToOneAtEveryDistance) {
    for (const double scale : {1.0, 100.0}) {
        const Transitions transitions(scale);
        for (const long d : {-5L, 0L, 1L, 5000L, 200000L, 50000000L}) {
            double logP[kStates * kStates];
            transitions.logMatrix(d, logP);
            for (int from = 0; from < kStates; ++from) {
                double sum = 0.0;
                for (int to = 0; to < kStates; ++to) sum += std::exp(logP[from * kStates + to]);
                EXPECT_NEAR(sum, 1.0, 1e-12) << "d " << d << " row " << from;
            }
        }
    }
    double at0[kStates * kStates], at1[kStates * kStates];
    Transitions().logMatrix(0, at0);
    Transitions().logMatrix(1, at1);
    for (int k = 0; k < kStates * kStates; ++k) EXPECT_EQ(at0[k], at1[k]);
}

TEST(Transitions, EntryScaleRaisesOnlyTheEntriesIntoCopyNumberChanges) {
    double plain[kStates * kStates], raised[kStates * kStates];
    Transitions(1.0).logMatrix(5000, plain);
    Transitions(100.0).logMatrix(5000, raised);
    const double log100 = std::log(100.0);
    // A factor on a probability is a constant added to its log, so each raised entry gains log
    // 100, about 4.605. The two exact comparisons below pin entries the scale must leave
    // untouched: into LOH, and from one copy back to two.
    for (const int to : {kCN0, kCN1, kCN3, kCN4})
        EXPECT_NEAR(raised[kCN2 * kStates + to] - plain[kCN2 * kStates + to], log100, 1e-12);
    EXPECT_EQ(raised[kCN2 * kStates + kLOH], plain[kCN2 * kStates + kLOH]);
    EXPECT_EQ(raised[kCN1 * kStates + kCN2], plain[kCN1 * kStates + kCN2]);
    // At 5 kb the rates are the listed ones.
    EXPECT_NEAR(std::exp(plain[kCN2 * kStates + kCN1]), 2.5e-5, 1e-18);
    EXPECT_NEAR(std::exp(plain[kLOH * kStates + kCN2]), 5e-5, 1e-18);
}

// The run's table holds, for every neighbouring pair, the matrix of the pair's distance;
// pairs at the same distance (and at distances below 1) share one.
TEST(TransitionTable, GivesEachPairTheMatrixOfItsDistance) {
    HmmMarkers markers = testing::SmallGenome({5, 4});
    // Five markers on chromosome 1, then four on chromosome 2, giving distances 0, 5000, 5000 and
    // 889900, then 5000, -1 and 14701.
    markers.position = Vector<int>(
        std::vector<int>{100, 100, 5100, 10100, 900000, 300, 5300, 5299, 20000});
    const Transitions transitions(100.0);
    const TransitionTable table(markers, transitions);
    // Markers 0 and 5 open their chromosomes and have no left neighbour, so they are left out.
    for (int g : {1, 2, 3, 4, 6, 7, 8}) {
        double expected[kStates * kStates];
        transitions.logMatrix(static_cast<long>(markers.position[g]) - markers.position[g - 1],
                              expected);
        for (int k = 0; k < kStates * kStates; ++k) EXPECT_EQ(table.into(g)[k], expected[k]) << g;
    }
    // 5100 - 100 on chromosome 1 and 5300 - 300 on chromosome 2: sharing goes by distance alone,
    // across chromosomes.
    EXPECT_EQ(table.into(2), table.into(6));  // both 5,000 bp
    EXPECT_EQ(table.into(1), table.into(7));  // 0 and -1 bp count as 1
}

TEST(FitNoiseShape, TellsHeavyTailsFromGaussianNoise) {
    std::mt19937 rng(9);
    std::student_t_distribution<double> t3(3.0), t12(12.0);
    std::normal_distribution<double> normal(0.0, 0.2);
    std::vector<double> heavy, moderate, gaussian;
    for (int i = 0; i < 20000; ++i) {
        // The fit takes differences of two independent draws, whose density is the shape convolved
        // with itself, so single draws would not do here.
        heavy.push_back(0.1 * (t3(rng) - t3(rng)));
        moderate.push_back(0.1 * (t12(rng) - t12(rng)));
        gaussian.push_back(normal(rng) - normal(rng));
    }
    // The fit returns an index into kDegreesOfFreedom, where 0 marks the Gaussian.
    EXPECT_EQ(kDegreesOfFreedom[FitNoiseShape(heavy)], 3);
    EXPECT_GE(kDegreesOfFreedom[FitNoiseShape(moderate)], 8);
    EXPECT_LE(kDegreesOfFreedom[FitNoiseShape(moderate)], 20);
    EXPECT_EQ(kDegreesOfFreedom[FitNoiseShape(gaussian)], 0);
    // Input with no values or no spread falls back to the Gaussian.
    EXPECT_EQ(kDegreesOfFreedom[FitNoiseShape({})], 0);
    EXPECT_EQ(kDegreesOfFreedom[FitNoiseShape({0.0, 0.0, 0.0})], 0);
}

TEST(MeasureSampleNoise, CentresScalesAndReadsTheHeterozygousBaf) {
    const HmmMarkers markers = testing::SmallGenome({3000, 2, 1500});
    testing::SmallSample sample(markers, 10, 0.2f);
    for (float& v : sample.lrr) v += 0.1f;
    // Shifts only the heterozygous band, leaving the homozygous values near 0 and 1 in place.
    for (float& b : sample.baf)
        if (b > 0.25f && b < 0.75f) b += 0.04f;
    // A missing LRR: 4501 of the 4502 markers remain to be counted.
    sample.lrr[0] = -1000.0f;
    const SampleNoise noise = MeasureSampleNoise(markers, sample.lrr.data(), sample.baf.data(), 0);
    EXPECT_EQ(noise.finiteMarkers, 4501);
    EXPECT_TRUE(noise.callable);
    EXPECT_NEAR(noise.lrrMedian, 0.1, 0.01);
    EXPECT_NEAR(noise.robustSd, 0.2, 0.01);
    EXPECT_EQ(kDegreesOfFreedom[noise.shape], 0);
    EXPECT_NEAR(noise.lrrScale[2], 0.2, 0.01);
    // The ratio between states is fixed at 1.75 whatever the sample's noise, hence the tight
    // tolerance; here entry 1 comes to about 0.35.
    EXPECT_NEAR(noise.lrrScale[1] / noise.lrrScale[2], 0.28 / 0.16, 1e-12);
    EXPECT_NEAR(noise.bafShift, 0.04, 0.005);
    EXPECT_NEAR(noise.bafSpread, 0.03 / 0.035, 0.05);  // sd 0.03 against the model's 0.035

    // Only the chosen chromosome counts.
    EXPECT_EQ(MeasureSampleNoise(markers, sample.lrr.data(), sample.baf.data(), 2).finiteMarkers,
              2);
}

}  // namespace
}  // namespace arraycnv
