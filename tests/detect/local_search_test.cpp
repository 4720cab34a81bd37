#include "detect/local_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "detect/cholesky.h"
#include "detect/duplication_fixture.h"
#include "detect/haplotype.h"

namespace arraycnv {
namespace {

using testing::DuplicationChromosome;
using testing::RandomChromosome;

// The local search written out plainly, one full factorisation and inverse per candidate and
// one haplotype estimate per pair, as the reference the fast path must match bit for bit.
struct PlainWindow {
    int ws, W;
    Vector<float> mu, z;
    Matrix<float> ld;
};

PlainWindow PlainModel(const DuplicationChromosome& c, int ws, int we) {
    const int W = we - ws + 1;
    PlainWindow w{ws, W, Vector<float>(W, 0.0f), Vector<float>(W, 0.0f), Matrix<float>(W, W, 0.0f)};
    const auto informative = [&](int i) {
        return static_cast<double>(c.popBAF[i]) >= 0.05 && static_cast<double>(c.popBAF[i]) <= 0.95;
    };
    for (int r = 0; r < W; ++r) {
        const int i = ws + r;
        if (informative(i)) {
            for (int j = r + 1; j < W; ++j) {
                if (!informative(ws + j)) continue;
                const Vector<float> h = EstimateHaplotypeFreq(c.genotypes, i, ws + j);
                if (std::isnan(h[0]) || std::isnan(h[1]) || std::isnan(h[2])) continue;
                const int index = 10000 * static_cast<int>(100.0f * h[0]) +
                                  100 * static_cast<int>(100.0f * h[1]) +
                                  static_cast<int>(100.0f * h[2]) - 1;
                if (index < 0 || index > 1030300) continue;
                float v = c.corLDStd[index];
                if (v < -1) v = 0;
                w.ld[r][j] = w.ld[j][r] = v;
            }
            const int col = static_cast<int>(100.0f * c.popBAF[i]) - 1;
            const double rowValue = 1000.0 * (static_cast<double>(c.baf[i]) + 0.0001);
            if (rowValue > -1.0 && rowValue < 1001.0) {
                const int row = static_cast<int>(rowValue);
                w.mu[r] = c.ncpBAFMean[col];
                w.z[r] = c.zScoreTable[row][col];
            }
        }
        w.ld[r][r] = 1;
    }
    return w;
}

// f and e of positions r..r+L-1 of a plain window.
BafTerms PlainTerms(const PlainWindow& w, int r, int L) {
    Vector<float> u(L, 0.0f), a(L, 0.0f);
    for (int k = 0; k < L; ++k) u[k] = w.mu[r + k], a[k] = w.z[r + k];
    Matrix<float> M = SubMatrix(w.ld, r, r + L - 1, r, r + L - 1);
    solve(M);
    const float f = static_cast<float>(std::sqrt(static_cast<double>(quadratic_function(u, M, u))));
    return {f, quadratic_function(a, M, u) / f};
}

LocalSearchResult PlainSearch(const DuplicationChromosome& c, int first, int last, int minLen,
                              int maxLen, double lrrShift) {
    const int n = c.lrr.dim();
    const int ws = std::max(first - 10, 0), we = std::min(last + 10, n - 1);
    const PlainWindow w = PlainModel(c, ws, we);
    LocalSearchResult result{0, 0, 0, 0};
    float best = -1000;
    for (int r = 0; r < w.W; ++r) {
        for (int j = r + minLen; j < w.W; ++j) {
            if (j - r > maxLen) continue;
            const int L = j - r;
            float s = 0;
            for (int k = r; k < j; ++k) s += c.lrr[ws + k];
            const float zL = s * static_cast<float>(1.0 / std::sqrt(static_cast<double>(L)));
            const BafTerms t = PlainTerms(w, r, L);
            const float num = static_cast<float>(
                static_cast<double>(t.e * t.f) +
                static_cast<double>(zL) * lrrShift *
                    std::sqrt(static_cast<double>(static_cast<float>(L))));
            const double den = std::sqrt(static_cast<double>(t.f * t.f) + lrrShift * lrrShift * L);
            const float F = static_cast<float>(num / den);
            if (F > best) {
                best = F;
                result = {r, j - 1, static_cast<int>(1e6f * zL), static_cast<int>(1e6f * F)};
            }
        }
    }
    result.first += ws;
    result.last += ws;
    return result;
}

void ExpectSame(const LocalSearchResult& got, const LocalSearchResult& want, const char* where) {
    EXPECT_EQ(got.first, want.first) << where;
    EXPECT_EQ(got.last, want.last) << where;
    EXPECT_EQ(got.lrrScore, want.lrrScore) << where;
    EXPECT_EQ(got.score, want.score) << where;
}

TEST(LocalDuplicationSearch, MatchesPlainSearchBitForBit) {
    const int n = 260;
    for (unsigned seed : {1u, 2u}) {
        const DuplicationChromosome c = RandomChromosome(n, seed);
        LocalDuplicationSearch searcher(c.baf, c.lrr, c.tables());
        std::mt19937 rng(seed);
        // Segments in marker order (as the detector visits them) and a few out of order,
        // near both chromosome ends and in the middle.
        std::vector<std::pair<int, int>> segments = {{0, 4}, {3, 9}, {250, 259}, {255, 259}};
        for (int first = 0; first < n; first += 9) {
            const int last = std::min(first + static_cast<int>(rng() % 19), n - 1);
            segments.emplace_back(first, last);
        }
        int selected = 0;
        for (const auto& [first, last] : segments) {
            const int minLen = 1 + static_cast<int>(rng() % 5);
            const int maxLen = rng() % 4 == 0 ? 8 + static_cast<int>(rng() % 12) : 20;
            const LocalSearchResult want = PlainSearch(c, first, last, minLen, maxLen, 1.5);
            const std::string where = std::to_string(first) + ".." + std::to_string(last) +
                                      " minLen " + std::to_string(minLen) + " maxLen " +
                                      std::to_string(maxLen);
            ExpectSame(searcher.search(first, last, minLen, maxLen, 1.5), want, where.c_str());
            selected += want.score != 0;
        }
        EXPECT_GT(selected, 20);
        // The plain entry point, on a fresh search each time.
        const Vector<int> once = SearchLocallyForDuplication(c.baf, c.lrr, 100, 110, c.genotypes, 3,
                                                             20, c.popBAF, c.zScoreTable,
                                                             c.ncpBAFMean, 1.5, c.corLDStd);
        const LocalSearchResult want = PlainSearch(c, 100, 110, 3, 20, 1.5);
        ExpectSame({once[0], once[1], once[2], once[3]}, want, "SearchLocallyForDuplication");
    }
}

TEST(LocalDuplicationSearch, BafTermsOfARangeMatchThePlainBlock) {
    // LD table values scaled down so that even a 200-marker block has a positive definite LD
    // matrix (every row's off-diagonal entries sum to less than 1) and finite terms.
    DuplicationChromosome c = RandomChromosome(200, 5);
    for (int k = 0; k < kLdTableSize; ++k) c.corLDStd[k] *= 0.002f;
    LocalDuplicationSearch searcher(c.baf, c.lrr, c.tables());
    int finite = 0;
    for (const auto& [a, b] :
         {std::pair{0, 0}, {0, 19}, {30, 95}, {120, 121}, {150, 199}, {0, 199}}) {
        const BafTerms got = searcher.bafTerms(a, b);
        const BafTerms want = PlainTerms(PlainModel(c, a, b), 0, b - a + 1);
        EXPECT_TRUE((std::isnan(got.f) && std::isnan(want.f)) || got.f == want.f) << a << ".." << b;
        EXPECT_TRUE((std::isnan(got.e) && std::isnan(want.e)) || got.e == want.e) << a << ".." << b;
        finite += std::isfinite(want.e);
    }
    EXPECT_GE(finite, 4);
}

// A chromosome whose LD matrix is the identity and whose markers are all informative with
// the same non-centrality and z-score, so the score of a candidate depends on its LRR only.
DuplicationChromosome UniformChromosome(int n, float lrr, float z) {
    DuplicationChromosome c = RandomChromosome(n, 9);
    for (int i = 0; i < n; ++i) c.popBAF[i] = 0.5f, c.baf[i] = 0.5f, c.lrr[i] = lrr;
    for (int k = 0; k < kLdTableSize; ++k) c.corLDStd[k] = 0.0f;
    for (int col = 0; col < kFrequencyColumns; ++col) c.ncpBAFMean[col] = 2.0f;
    c.zScoreTable[BafRow(0.5f)][FrequencyColumn(0.5f)] = z;
    return c;
}

TEST(LocalDuplicationSearch, TiesGoToTheSmallestStartThenTheShortestCandidate) {
    // Equal scores of every start for each length: the first start wins.
    const DuplicationChromosome same = UniformChromosome(60, 1.0f, 1.0f);
    LocalDuplicationSearch searcher(same.baf, same.lrr, same.tables());
    const LocalSearchResult r = searcher.search(30, 35, 4, 4, 1.5);
    EXPECT_EQ(r.first, 20);
    EXPECT_EQ(r.last, 23);
    EXPECT_GT(r.score, 0);
    // LRR and z-scores of 0: every candidate scores exactly 0, the first and shortest wins.
    const DuplicationChromosome zero = UniformChromosome(60, 0.0f, 0.0f);
    LocalDuplicationSearch zeroSearch(zero.baf, zero.lrr, zero.tables());
    const LocalSearchResult z = zeroSearch.search(30, 35, 3, 20, 1.5);
    EXPECT_EQ(z.first, 20);
    EXPECT_EQ(z.last, 22);
    EXPECT_EQ(z.score, 0);
}

TEST(LocalDuplicationSearch, WindowEndsAndEmptyResults) {
    DuplicationChromosome c = UniformChromosome(40, 0.0f, 1.0f);
    for (int i = 30; i < 40; ++i) c.lrr[i] = 3.0f;
    LocalDuplicationSearch searcher(c.baf, c.lrr, c.tables());
    // The window's last marker, here the chromosome's last, never belongs to a candidate.
    const LocalSearchResult end = searcher.search(32, 39, 3, 20, 1.5);
    EXPECT_EQ(end.first, 30);
    EXPECT_EQ(end.last, 38);
    // A window at the chromosome's start begins at 0; one with no candidate gives (ws, ws, 0, 0).
    const Vector<int> tiny = SearchLocallyForDuplication(c.baf, c.lrr, 0, 1, c.genotypes, 12, 20,
                                                         c.popBAF, c.zScoreTable, c.ncpBAFMean, 1.5,
                                                         c.corLDStd);
    EXPECT_EQ(std::vector<int>(tiny.begin(), tiny.end()), (std::vector<int>{0, 0, 0, 0}));
    // Without an informative marker f is 0 and no candidate scores, whatever the LRR.
    for (int i = 0; i < 40; ++i) c.popBAF[i] = -1.0f;
    LocalDuplicationSearch uninformative(c.baf, c.lrr, c.tables());
    const LocalSearchResult none = uninformative.search(25, 35, 3, 20, 1.5);
    EXPECT_EQ(none.first, 15);
    EXPECT_EQ(none.last, 15);
    EXPECT_EQ(none.lrrScore, 0);
    EXPECT_EQ(none.score, 0);
}

TEST(LocalDuplicationSearch, RefusesLengthsAndRangesItCannotIndex) {
    const DuplicationChromosome c = UniformChromosome(40, 0.0f, 1.0f);
    LocalDuplicationSearch searcher(c.baf, c.lrr, c.tables());
    EXPECT_THROW(searcher.search(10, 15, 0, 20, 1.5), std::invalid_argument);
    EXPECT_THROW(searcher.search(10, 15, 3, 21, 1.5), std::invalid_argument);
    EXPECT_THROW(searcher.search(15, 10, 3, 20, 1.5), std::invalid_argument);
    EXPECT_THROW(searcher.search(35, 40, 3, 20, 1.5), std::invalid_argument);
    EXPECT_THROW(searcher.bafTerms(-1, 5), std::invalid_argument);
    const Vector<float> shortBaf(39, 0.5f);
    EXPECT_THROW((LocalDuplicationSearch{shortBaf, c.lrr, c.tables()}), std::invalid_argument);
}

TEST(CombinedDuplicationScore, MixesSingleAndDoublePrecision) {
    // Worked out step by step: the numerator summed in double and rounded to float, the
    // denominator in double. Keeping the numerator in double, or working in float throughout,
    // gives 0x1.c8cb22p+1 for the second case; float throughout gives 0x1.c46bfep+1 for the first.
    struct Case {
        float e, f, z;
        int L;
        float score;
    };
    const Case cases[] = {
        {1.7f, 2.3f, 3.1f, 7, 0x1.c46c02p+1f},
        {0x1.cd42d4p+1f, 0x1.1f64dep+0f, 0x1.683ebap+1f, 10, 0x1.c8cb20p+1f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombinedDuplicationScore(c.e * c.f, c.f * c.f, c.z, 1.5, c.L), c.score) << c.L;
    // The LRR term is (zL x lrrShift) x sqrt(L) in double. Taking lrrShift x sqrt(L) first
    // gives 0x1.cf6ed0p+1 here (stored 3620569 instead of 3620568), and a numerator kept in
    // double 0x1.cf6ecep+1.
    EXPECT_EQ(CombinedDuplicationScore(0x1.a75052p-21f, 2.25f, 0x1.dc21c8p+1f, 1.5, 18),
              0x1.cf6eccp+1f);
}

}  // namespace
}  // namespace arraycnv
