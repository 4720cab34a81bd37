#include "builder/pvalue_calibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "detect/refined_calling.h"
#include "pipeline/classic_calling.h"
#include "model/mosaic.h"
#include "builder/reference_builder.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

ReportedMaxima Maxima(int deletion, int duplication) {
    ReportedMaxima m;
    m.deletion.fill(deletion);
    m.duplication.fill(duplication);
    return m;
}

// Four null samples: best deletion scores 4.0, 4.5, 9 (beyond the last row) and none.
TEST(PValueTable, EntryIsTheShareOfNullSamplesReachingTheRow) {
    const std::vector<ReportedMaxima> nulls = {Maxima(4000000, -1), Maxima(4500000, -1),
                                               Maxima(9000000, 4049999), Maxima(-1, -1)};
    const Matrix<float> del = PValueTable(nulls, false);
    ASSERT_EQ(del.num_rows(), kPValueRows);
    ASSERT_EQ(del.num_cols(), kMinLengths);
    for (int j = 0; j < kMinLengths; ++j) {
        EXPECT_EQ(del[0][j], 4.0f / 5.0f);    // three samples reach 4.00
        EXPECT_EQ(del[1][j], 3.0f / 5.0f);    // two reach 4.01
        EXPECT_EQ(del[50][j], 3.0f / 5.0f);   // 4.50 still reached by two
        EXPECT_EQ(del[51][j], 2.0f / 5.0f);   // only the score 9 beyond 4.50
        EXPECT_EQ(del[200][j], 2.0f / 5.0f);  // and it counts in the last row
    }
    const Matrix<float> dup = PValueTable(nulls, true);
    EXPECT_EQ(dup[4][0], 2.0f / 5.0f);  // 4.049999 falls in row 4
    EXPECT_EQ(dup[5][0], 1.0f / 5.0f);  // no sample: (0 + 1) / (4 + 1)
}

TEST(PValueTable, ColumnsAreNonIncreasingWithinTheUnitInterval) {
    std::vector<ReportedMaxima> nulls;
    for (int s = 0; s < 37; ++s) {
        ReportedMaxima m;
        for (int j = 0; j < kMinLengths; ++j) {
            m.deletion[j] = s % 5 == 0 ? -1 : 4000000 + (s * 7919 + j * 104729) % 2500000;
            m.duplication[j] = 4000000 + (s * 15485863 + j) % 1800000;
        }
        nulls.push_back(m);
    }
    for (bool duplication : {false, true}) {
        const Matrix<float> table = PValueTable(nulls, duplication);
        for (int j = 0; j < kMinLengths; ++j) {
            for (int i = 0; i < kPValueRows; ++i) {
                EXPECT_GT(table[i][j], 0.0f);
                EXPECT_LE(table[i][j], 1.0f);
                if (i > 0) {
                    EXPECT_LE(table[i][j], table[i - 1][j]);
                }
            }
            // Every sample reports a call, so a tail is fitted and the last rows fall below
            // the one-in-(S + 1) floor of the counts.
            EXPECT_LT(table[kPValueRows - 1][j], 1.0f / 38.0f);
        }
    }
}

// 2000 null samples, 500 of them with a best score from an exponential tail of scale 0.25
// over 4 (evenly spaced quantiles): P(best >= x) = 0.25 exp(-(x - 4) / 0.25). The counts
// give the rows below the fitted tail; above it the table follows the tail, down to 8.4e-5
// at score 6, far below the counts' floor of 1/2001.
TEST(PValueTable, FollowsAnExponentialTailBelowTheFloorOfTheCounts) {
    std::vector<ReportedMaxima> nulls(2000, Maxima(-1, -1));
    for (int s = 0; s < 500; ++s) {
        const double score = 4.0 - 0.25 * std::log((s + 0.5) / 500.0);
        nulls[s] = Maxima(static_cast<int>(score * 1e6), -1);
        // At minimum length 10 only three samples report a call: too few for a tail.
        nulls[s].deletion[kMinLengths - 1] = s < 3 ? 9000000 : -1;
    }
    const Matrix<float> table = PValueTable(nulls, false);
    EXPECT_EQ(table[200][kMinLengths - 1], 4.0f / 2001.0f);
    EXPECT_EQ(table[0][0], 501.0f / 2001.0f);  // counts: all 500 reach 4.00
    for (int i : {100, 150, 200}) {
        const double truth = 0.25 * std::exp(-(i / 100.0) / 0.25);
        EXPECT_NEAR(table[i][0] / truth, 1.0, 0.15) << "row " << i;
    }
    EXPECT_LT(table[200][0], 0.2f / 2001.0f);
    EXPECT_LT(table[200][0], table[199][0]);  // still falling: rows keep their rank
    // No sample with a duplication: nothing to fit, the counts' floor stays.
    EXPECT_EQ(PValueTable(nulls, true)[200][0], 1.0f / 2001.0f);
}

// Highest stored score the results writer reports in column `column` of table slot `which`
// over all chromosomes of a called sample; -1 when none.
int MaxReportedByCaller(const SampleOutcome& outcome, bool duplication) {
    int best = -1;
    for (int c = 1; c <= 22; ++c) {
        const Matrix<int>& table = duplication ? outcome.calls[c].duplication
                                               : outcome.calls[c].oneCopy;
        for (int r = 0; r < table.num_rows(); ++r) {
            const int v = table[r][duplication ? 3 : 2];
            if (ReachesReportLimit(v)) best = std::max(best, v);
        }
    }
    return best;
}

// The calibration counts exactly what the caller reports: on a sample with planted CNVs, each
// minimum length's maxima equal the best reported scores of the caller's own sample path,
// plain and in the refine mode.
TEST(CallAtEveryMinLength, CountsWhatTheCallerReports) {
    testing::TempDir dir;
    ReferenceSettings settings;
    settings.outDir = dir.file("configfile");
    settings.markers = 4000;
    settings.nullSamples = 2;
    settings.threads = 1;
    settings.progress = false;
    std::streambuf* saved = std::cerr.rdbuf(nullptr);
    BuildReference(settings);
    Intensity store;
    store.InitialIntensity();
    store.readMAPFile(dir.file("configfile/Illumina.550k.pfb"));
    store.Seg_CNV_Initial(dir.file("configfile"));
    const ChromosomeGenotypes genotypes = store.readTrainingGenotypeFile(
        dir.file("configfile/Illumina.550K.training.genotype"));
    std::cerr.rdbuf(saved);
    const Vector<float> populationBAF = ComputePopulationBAlleleFrequency(genotypes,
                                                                          store.chrStart);
    const SampleReference reference{store, genotypes, populationBAF};

    const MarkerMap map = ReadMarkerMapFile(dir.file("configfile/Illumina.550k.pfb"));
    Rng rng(3);
    const HaplotypeMosaic mosaic(map, MosaicSettings{}, rng);
    std::vector<float> lrr, baf;
    SimulateSampleSignals(map, mosaic,
                          {{1, 50, 54, 1}, {2, 100, 130, 3}, {3, 40, 47, 1}, {5, 20, 26, 3}},
                          SampleSettings{}, rng, lrr, baf);
    auto signals = [&](Vector<float>& l, Vector<float>& b) {
        l.resize(map.size());
        b.resize(map.size());
        l.copy(lrr.data());
        b.copy(baf.data());
    };
    Vector<float> l, b;
    signals(l, b);
    const std::vector<ReportedMaxima> maxima = CallAtEveryMinLength(
        reference, l, b, {&CallChromosome, &CallChromosomeRefined});
    ASSERT_EQ(maxima.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_GT(maxima[k].deletion[0], 4000000) << "mode " << k;
        EXPECT_GT(maxima[k].duplication[0], 4000000) << "mode " << k;
        for (int j = 0; j < kMinLengths; ++j) {
            signals(l, b);
            const SampleOutcome outcome = CallSample(reference, l, b, j + kFirstMinLength, 0,
                                                     k == 1);
            EXPECT_EQ(maxima[k].deletion[j], MaxReportedByCaller(outcome, false)) << k << " " << j;
            EXPECT_EQ(maxima[k].duplication[j], MaxReportedByCaller(outcome, true))
                << k << " " << j;
        }
    }
}

}  // namespace
}  // namespace arraycnv
