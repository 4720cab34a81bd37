#include "detect/haplotype.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace arraycnv {
namespace {

// Two-row panel whose sample columns carry the given code pairs.
GenotypeMatrix PairPanel(const std::vector<std::pair<int, int>>& codes) {
    GenotypeMatrix panel(2, static_cast<int>(codes.size()), 0);
    for (std::size_t s = 0; s < codes.size(); ++s) {
        panel[0][s] = static_cast<std::uint8_t>(codes[s].first);
        panel[1][s] = static_cast<std::uint8_t>(codes[s].second);
    }
    return panel;
}

// A panel whose genotype table is counts (rows: first marker's code).
GenotypeMatrix PanelWithCounts(const int counts[3][3]) {
    std::vector<std::pair<int, int>> codes;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            for (int k = 0; k < counts[a][b]; ++k) codes.emplace_back(a, b);
    return PairPanel(codes);
}

TEST(CountGenotypePairs, CountsOnlySamplesCalledAtBothMarkers) {
    const GenotypeMatrix panel = PairPanel(
        {{0, 2}, {1, 1}, {1, 1}, {2, 0}, {kMissingGenotype, 1}, {1, kMissingGenotype}});
    const GenotypePairCounts counts = CountGenotypePairs(panel, 0, 1);
    const int expected[3][3] = {{0, 0, 1}, {0, 2, 0}, {1, 0, 0}};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) EXPECT_EQ(counts.n[a][b], expected[a][b]) << a << b;
    // Order of rows: the first marker's code indexes the table's rows.
    EXPECT_EQ(CountGenotypePairs(PairPanel({{0, 1}}), 0, 1).n[0][1], 1);
    EXPECT_EQ(CountGenotypePairs(PairPanel({{0, 1}}), 1, 0).n[1][0], 1);
}

TEST(EstimateHaplotypeFreq, AllDoubleHeterozygotesStayAtAQuarter) {
    const int counts[3][3] = {{0, 0, 0}, {0, kPanelSize, 0}, {0, 0, 0}};
    const Vector<float> h = EstimateHaplotypeFreq(PanelWithCounts(counts), 0, 1);
    ASSERT_EQ(h.dim(), 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(h[k], 0.25f);
    EXPECT_EQ(LDIndex({h[0], h[1], h[2], h[3]}), 252524);
}

TEST(EstimateHaplotypeFreq, MatchesTenSinglePrecisionIterations) {
    // Values of the ten iterations worked out step by step in single precision; this table
    // tells apart any other order of the additions in c1, c2, c3 and a multiplication by the
    // reciprocal of 2e.
    const int counts[3][3] = {{4, 43, 28}, {51, 27, 35}, {16, 34, 28}};
    const Vector<float> h = EstimateHaplotypeFreq(PanelWithCounts(counts), 0, 1);
    EXPECT_EQ(h[0], 0x1.b69e4ep-3f);
    EXPECT_EQ(h[1], 0x1.1eea96p-2f);
    EXPECT_EQ(h[2], 0x1.fc639cp-3f);
    EXPECT_EQ(h[3], 0x1.079474p-2f);
}

TEST(EstimateHaplotypeFreq, MonomorphicOrUncalledPairIsNotANumber) {
    const int monomorphic[3][3] = {{120, 80, 0}, {0, 0, 0}, {0, 0, 0}};
    const int none[3][3] = {};
    for (const auto* counts : {monomorphic, none}) {
        GenotypePairCounts table;
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) table.n[a][b] = counts[a][b];
        const std::array<float, 4> h = HaplotypeFreqFromCounts(table);
        for (float v : h) EXPECT_TRUE(std::isnan(v));
        EXPECT_EQ(LDIndex(h), -1);
    }
}

TEST(EstimateHaplotypeFreq, TablesEstimatedTogetherMatchOneByOne) {
    // Random tables, some with few samples, mixed with tables whose estimate is not a number;
    // 29 tables, so a remainder is estimated one by one.
    std::mt19937 rng(17);
    std::vector<GenotypePairCounts> tables(29);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const int most = t % 3 == 0 ? 4 : 60;
        for (auto& row : tables[t].n)
            for (int& v : row) v = static_cast<int>(rng() % most);
    }
    tables[3] = GenotypePairCounts{};             // no sample
    tables[11].n[1][0] = tables[11].n[2][0] = 0;  // second marker: only code 0 ...
    for (int a = 0; a < 3; ++a) tables[11].n[a][1] = tables[11].n[a][2] = 0;
    tables[20] = GenotypePairCounts{};
    tables[20].n[1][1] = kPanelSize;  // all double heterozygotes
    std::vector<std::array<float, 4>> together(tables.size());
    HaplotypeFreqFromCounts(tables, together);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::array<float, 4> alone = HaplotypeFreqFromCounts(tables[t]);
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(std::isnan(alone[k]) ? std::isnan(together[t][k])
                                             : std::bit_cast<std::uint32_t>(alone[k]) ==
                                                   std::bit_cast<std::uint32_t>(together[t][k]))
                << "table " << t << " entry " << k;
        }
    }
    EXPECT_TRUE(std::isnan(together[3][0]));
    EXPECT_TRUE(std::isnan(together[11][0]));
    EXPECT_EQ(together[20][0], 0.25f);
}

TEST(LDIndex, TruncatesEachPercentInSinglePrecision) {
    struct Case {
        std::array<float, 4> h;
        int index;
    };
    const Case cases[] = {
        {{0.25f, 0.25f, 0.25f, 0.25f}, 252524},
        {{0.0099f, 0.5f, 0.4901f, 0.0f}, 5048},  // 0.99 and 49.01 truncate
        {{0.009f, 0.009f, 0.009f, 0.973f}, -1},  // all three below 0.01
        {{0.0f, 0.0f, 0.01f, 0.99f}, 0},
        {{1.0f, 0.0f, 0.0f, 0.0f}, 999999},
        {{0.57f, 0.0f, 0.0f, 0.43f}, 569999},  // float 100 * 0.57f is 57 (56.9999993 in double)
        {{0.53f, 0.0f, 0.0f, 0.47f}, 519999},  // float 100 * 0.53f is 52.999996
    };
    for (const Case& c : cases) EXPECT_EQ(LDIndex(c.h), c.index) << c.h[0] << " " << c.h[1];
}

}  // namespace
}  // namespace arraycnv
