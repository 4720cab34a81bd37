#include "builder/model_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

#include "model/rng.h"
#include "model/sample_signal.h"
#include "builder/baf_rows.h"
#include "reference_folder/reference_files.h"
#include "builder/table_files.h"
#include "store/intensity.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

// The caller's row of a BAF value.
int CallerRow(float b) { return static_cast<int>(1000.0 * (static_cast<double>(b) + 0.0001)); }

// The caller's LD index of haplotype frequencies h0, h1, h2.
int CallerLdIndex(float h0, float h1, float h2) {
    return 10000 * static_cast<int>(100.0f * h0) + 100 * static_cast<int>(100.0f * h1) +
           static_cast<int>(100.0f * h2) - 1;
}

class ModelTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        zScores_ = new Matrix<float>(ZScoreTable(SignalModel{}));
        ld_ = new Vector<float>(CorLdTable(SignalModel{}, *zScores_));
    }
    static void TearDownTestSuite() {
        delete zScores_;
        delete ld_;
    }
    static Matrix<float>* zScores_;
    static Vector<float>* ld_;
};
Matrix<float>* ModelTables::zScores_ = nullptr;
Vector<float>* ModelTables::ld_ = nullptr;

// A marker's BAF at copies with b of them B, as the simulator draws it under the plain model.
float DrawBaf(Rng& rng, int copies, int b) {
    float lrr = 0.0f, baf = 0.0f;
    DrawMarker(rng, SampleSettings{}, 0, copies, b, 0.0, lrr, baf);
    return baf;
}

// The row probabilities agree with BAF drawn by the signal model's own sampler (through the
// caller's row rule), in 20 bins of 50 rows each.
TEST_F(ModelTables, RowProbabilitiesMatchTheSampler) {
    const SignalModel model;
    constexpr int kDraws = 400000;
    for (int copies : {2, 3}) {
        for (double p : {0.105, 0.505}) {
            const std::vector<double> rows = BafRowMixture(model, copies, p);
            std::vector<double> expected(21, 0.0), seen(21, 0.0);
            for (int i = 0; i < kBafRows; ++i) expected[i / 50] += rows[i];
            Rng rng(4);
            for (int k = 0; k < kDraws; ++k) {
                const int b = (rng.uniform() < p) + (rng.uniform() < p) +
                              (copies == 3 ? (rng.uniform() < p) : 0);
                seen[CallerRow(DrawBaf(rng, copies, b)) / 50] += 1.0 / kDraws;
            }
            for (int bin = 0; bin < 21; ++bin)
                EXPECT_NEAR(seen[bin], expected[bin], 4 * std::sqrt(expected[bin] / kDraws) + 1e-5)
                    << "copies " << copies << " p " << p << " bin " << bin;
        }
    }
}

TEST_F(ModelTables, ZScoresHaveMeanZeroAndVarianceOneUnderTwoCopies) {
    const SignalModel model;
    ASSERT_EQ(zScores_->num_rows(), kBafRows);
    ASSERT_EQ(zScores_->num_cols(), kFrequencyColumns);
    for (int c = 0; c < kFrequencyColumns; ++c) {
        const std::vector<double> p2 = BafRowMixture(model, 2, ColumnFrequency(c));
        double mean = 0.0, square = 0.0;
        for (int i = 0; i < kBafRows; ++i) {
            mean += p2[i] * (*zScores_)[i][c];
            square += p2[i] * (*zScores_)[i][c] * (*zScores_)[i][c];
        }
        EXPECT_NEAR(mean, 0.0, 1e-4) << "column " << c;
        EXPECT_NEAR(square - mean * mean, 1.0, 1e-4) << "column " << c;
    }
}

// The non-centrality is the mean z-score of a duplicated marker: checked against z-scores of
// BAF drawn at copy number 3.
TEST_F(ModelTables, NonCentralityIsTheMeanZScoreUnderThreeCopies) {
    const SignalModel model;
    const Vector<float> ncp = NcpBafMean(model, *zScores_);
    for (int c = 4; c <= 94; ++c) EXPECT_GT(ncp[c], 0.5f) << "column " << c;
    for (int c : {4, 30, 49, 80, 94}) {
        const double p = ColumnFrequency(c);
        Rng rng(static_cast<std::uint64_t>(c));
        constexpr int kDraws = 200000;
        double sum = 0.0;
        for (int k = 0; k < kDraws; ++k) {
            const int b = (rng.uniform() < p) + (rng.uniform() < p) + (rng.uniform() < p);
            sum += (*zScores_)[CallerRow(DrawBaf(rng, 3, b))][c];
        }
        EXPECT_NEAR(sum / kDraws, ncp[c], 0.03) << "column " << c;
    }
}

// Sample correlation of two markers' z-scores for pairs of haplotypes drawn from h
// (A-A, A-B, B-A, B-B), their BAF drawn by the signal model's sampler.
double SimulatedZCorrelation(const Matrix<float>& z, const double h[4]) {
    const int c1 = FrequencyColumn(h[2] + h[3]);
    const int c2 = FrequencyColumn(h[1] + h[3]);
    Rng rng(21);
    auto haplotype = [&]() {
        const double u = rng.uniform();
        return u < h[0] ? 0 : u < h[0] + h[1] ? 1 : u < h[0] + h[1] + h[2] ? 2 : 3;
    };
    constexpr int kPairs = 300000;
    double s1 = 0, s2 = 0, q1 = 0, q2 = 0, s12 = 0;
    for (int k = 0; k < kPairs; ++k) {
        const int x = haplotype(), y = haplotype();
        const double z1 = z[CallerRow(DrawBaf(rng, 2, (x >> 1) + (y >> 1)))][c1];
        const double z2 = z[CallerRow(DrawBaf(rng, 2, (x & 1) + (y & 1)))][c2];
        s1 += z1;
        s2 += z2;
        q1 += z1 * z1;
        q2 += z2 * z2;
        s12 += z1 * z2;
    }
    const double n = kPairs;
    const double cov = s12 / n - (s1 / n) * (s2 / n);
    return cov / std::sqrt((q1 / n - (s1 / n) * (s1 / n)) * (q2 / n - (s2 / n) * (s2 / n)));
}

// Each entry is the correlation of the z-scores of a marker pair with those haplotype
// frequencies. Cases: linkage equilibrium at frequencies 0.45 and 0.7 (all four bin centres
// exact, so the entry is 0), partial linkage, and a perfectly linked pair at frequency 1/2,
// whose bins stand for h1 = h2 = 0.005 (hence the wider tolerance). Even perfect linkage
// gives about 0.65, not 1: within a genotype the BAF noise moves a z-score as much as the
// genotype does, and that part is independent between the markers.
TEST_F(ModelTables, LdEntriesAreTheCorrelationOfNeighbouringZScores) {
    struct Case {
        const char* name;
        double h[4];
        double tolerance;
    };
    const Case cases[] = {
        {"equilibrium", {0.165, 0.385, 0.135, 0.315}, 0.01},
        {"partial", {0.405, 0.105, 0.105, 0.385}, 0.01},
        {"perfect", {0.5, 0.0, 0.0, 0.5}, 0.03},
    };
    for (const Case& c : cases) {
        const float entry = (*ld_)[CallerLdIndex(
            static_cast<float>(c.h[0]), static_cast<float>(c.h[1]), static_cast<float>(c.h[2]))];
        EXPECT_NEAR(entry, SimulatedZCorrelation(*zScores_, c.h), c.tolerance) << c.name;
    }
    EXPECT_NEAR((*ld_)[CallerLdIndex(0.165f, 0.385f, 0.135f)], 0.0f, 1e-5);
    EXPECT_GT((*ld_)[CallerLdIndex(0.5f, 0.0f, 0.0f)], 0.6f);
}

// The model written out plainly, without the tables' code: a marker of n copies, k of them
// B, has BAF clip(normal(k / n, sd)) with probability 0.99 and uniform on [0, 1] otherwise;
// row i holds the BAF values in [i / 1000 - 0.0001, (i + 1) / 1000 - 0.0001).
double PlainSd(int n, int k) {
    if (k == 0 || k == n) return 0.016;
    if (2 * k == n) return 0.035;
    return n == 3 ? 0.045 : 0.042;
}

std::vector<double> PlainRows(int n, int k) {
    auto phi = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
    std::vector<double> rows(kBafRows);
    for (int i = 0; i < kBafRows; ++i) {
        const double lo = i / 1000.0 - 0.0001, hi = (i + 1) / 1000.0 - 0.0001;
        const double mu = static_cast<double>(k) / n, sd = PlainSd(n, k);
        const double below = i == 0 ? 0.0 : phi((lo - mu) / sd);
        const double upTo = i == kBafRows - 1 ? 1.0 : phi((hi - mu) / sd);
        rows[i] = 0.99 * (upTo - below) + 0.01 * (std::min(hi, 1.0) - std::max(lo, 0.0));
    }
    return rows;
}

std::vector<double> PlainMixture(int n, double p) {
    std::vector<double> mixture(kBafRows, 0.0);
    for (int k = 0; k <= n; ++k) {
        const double w = (n == 2 ? (k == 1 ? 2.0 : 1.0) : (k == 1 || k == 2 ? 3.0 : 1.0)) *
                         std::pow(p, k) * std::pow(1.0 - p, n - k);
        const std::vector<double> rows = PlainRows(n, k);
        for (int i = 0; i < kBafRows; ++i) mixture[i] += w * rows[i];
    }
    return mixture;
}

TEST_F(ModelTables, TablesMatchAPlainTranscriptionOfTheModel) {
    const Vector<float> ncp = NcpBafMean(SignalModel{}, *zScores_);
    for (int c : {0, 4, 30, 49, 50, 94, 98}) {
        const double p = (c + 1.5) / 100.0;
        const std::vector<double> p2 = PlainMixture(2, p), p3 = PlainMixture(3, p);
        std::vector<double> llr(kBafRows);
        double m0 = 0.0, s0 = 0.0, n3 = 0.0;
        for (int i = 0; i < kBafRows; ++i) {
            llr[i] = std::log(p3[i]) - std::log(p2[i]);
            m0 += p2[i] * llr[i];
        }
        for (int i = 0; i < kBafRows; ++i) s0 += p2[i] * (llr[i] - m0) * (llr[i] - m0);
        s0 = std::sqrt(s0);
        for (int i = 0; i < kBafRows; ++i) {
            const double z = (llr[i] - m0) / s0;
            ASSERT_NEAR((*zScores_)[i][c], z, 1e-6 * std::max(1.0, std::fabs(z))) << i << " " << c;
            n3 += p3[i] * (*zScores_)[i][c];
        }
        EXPECT_NEAR(ncp[c], n3, 1e-6) << c;
    }
    // LD entries of percent triples (a, b, c): bin centres, h3 the rest, rescaled to sum 1.
    const int triples[][3] = {{25, 25, 25}, {50, 0, 0},   {16, 38, 13}, {90, 4, 3},
                              {2, 3, 95},   {33, 33, 34}, {0, 0, 1},    {7, 60, 1}};
    for (const auto& t : triples) {
        double h[4] = {(t[0] + 0.5) / 100, (t[1] + 0.5) / 100, (t[2] + 0.5) / 100, 0.0};
        h[3] = std::max(0.0, 1.0 - h[0] - h[1] - h[2]);
        const double total = h[0] + h[1] + h[2] + h[3];
        for (double& x : h) x /= total;
        auto column = [](double f) {
            return std::clamp(static_cast<int>(100.0f * static_cast<float>(f)) - 1, 0, 98);
        };
        const int c1 = column(h[2] + h[3]), c2 = column(h[1] + h[3]);
        double e1 = 0, e2 = 0, q1 = 0, q2 = 0, e12 = 0;
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                // Haplotype x: allele x / 2 at the first marker, x % 2 at the second.
                const std::vector<double> r1 = PlainRows(2, x / 2 + y / 2),
                                          r2 = PlainRows(2, x % 2 + y % 2);
                double m1 = 0, m2 = 0, s1 = 0, s2 = 0;
                for (int i = 0; i < kBafRows; ++i) {
                    const double z1 = (*zScores_)[i][c1], z2 = (*zScores_)[i][c2];
                    m1 += r1[i] * z1, s1 += r1[i] * z1 * z1, m2 += r2[i] * z2,
                        s2 += r2[i] * z2 * z2;
                }
                const double w = h[x] * h[y];
                e1 += w * m1, q1 += w * s1, e2 += w * m2, q2 += w * s2, e12 += w * m1 * m2;
            }
        }
        const double r = (e12 - e1 * e2) / std::sqrt((q1 - e1 * e1) * (q2 - e2 * e2));
        EXPECT_NEAR((*ld_)[10000 * t[0] + 100 * t[1] + t[2] - 1], r, 1e-6)
            << t[0] << " " << t[1] << " " << t[2];
    }
}

TEST_F(ModelTables, LdIndicesNoTripleReachesHoldTheNoEntryCode) {
    ASSERT_EQ(ld_->size(), kLdTableSize);
    // Above a = 100 (index 999999) no triple exists; a + b + c > 100 neither.
    EXPECT_EQ((*ld_)[1000000], kNoLdEntry);
    EXPECT_EQ((*ld_)[kLdTableSize - 1], kNoLdEntry);
    EXPECT_EQ((*ld_)[10000 * 60 + 100 * 50 + 1 - 1], kNoLdEntry);  // (a, b, c) = (60, 50, 1)
    for (int i = 0; i < kLdTableSize; ++i) {
        const float v = (*ld_)[i];
        ASSERT_TRUE(v == kNoLdEntry || (v >= -1.0f && v <= 1.0f)) << i;
    }
}

// The written numbers are the shortest that read back as the same float, so the caller
// computes with exactly the tables built here.
TEST_F(ModelTables, WrittenTablesReadBackBitForBitThroughTheCallersReader) {
    testing::TempDir dir;
    const Vector<float> ncp = NcpBafMean(SignalModel{}, *zScores_);
    const Matrix<float> tails = SegmentTailTable();
    WriteTableFile(dir.file(kZScoreFile), *zScores_);
    WriteValuesFile(dir.file(kNcpFile), ncp);
    WriteValuesFile(dir.file(kCorLdFile), *ld_);
    WriteTableFile(dir.file(kSegmentFile), tails);
    Intensity store;
    std::streambuf* saved = std::cerr.rdbuf(nullptr);
    store.Seg_CNV_Initial(dir.path());
    std::cerr.rdbuf(saved);
    auto same = [](const float* a, const float* b, std::size_t n) {
        return std::memcmp(a, b, n * sizeof(float)) == 0;
    };
    EXPECT_TRUE(same(store.zScoreTable.data(), zScores_->data(),
                     static_cast<std::size_t>(kBafRows) * kFrequencyColumns));
    EXPECT_TRUE(same(store.ncpBAFMean.data(), ncp.data(), kFrequencyColumns));
    EXPECT_TRUE(same(store.corLDStd.data(), ld_->data(), kLdTableSize));
    EXPECT_TRUE(same(store.pSegmentTable.data(), tails.data(),
                     static_cast<std::size_t>(kSegmentTableRows) * kScoreSteps));
}

TEST(SegmentTailTable, EveryRowHoldsTheNormalTail) {
    const Matrix<float> table = SegmentTailTable();
    ASSERT_EQ(table.num_rows(), kSegmentTableRows);
    ASSERT_EQ(table.num_cols(), kScoreSteps);
    EXPECT_NEAR(table[0][0], 3.167124e-5f, 1e-10f);       // upper tail at 4
    EXPECT_NEAR(table[999][100], 2.866516e-7f, 1e-12f);   // at 5
    EXPECT_NEAR(table[500][200], 9.865876e-10f, 1e-15f);  // at 6
    for (int r = 1; r < kSegmentTableRows; ++r)
        for (int i = 0; i < kScoreSteps; ++i) ASSERT_EQ(table[r][i], table[0][i]);
}

}  // namespace
}  // namespace arraycnv
