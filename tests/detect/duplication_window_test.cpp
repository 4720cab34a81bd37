/*
 * Checks the lookups that turn a marker's frequency, BAF value and haplotype frequencies into
 * table columns, rows and LD correlations, then the window that combines them into mu, z and an LD
 * matrix. The lookup tests pin exact edge values, because one rounding step moves a marker to
 * another table entry or out of the table. The window tests first use constant inputs, so each
 * entry is known in advance, then random ones, where a window loaded repeatedly must equal one
 * built anew.
 */
#include "detect/duplication_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "detect/duplication_fixture.h"

namespace arraycnv {
namespace {

using testing::DuplicationChromosome;
using testing::RandomChromosome;

TEST(MarkerModel, InformativeFrequenciesAreBoundedInclusivelyInDouble) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float p;
        bool informative;
    };
    // Widened to double, 0.05f lies just above 0.05 and 0.95f just below 0.95, so both pass; one
    // float step outward fails.
    const Case cases[] = {
        {0.05f, true},
        {0.95f, true},
        {0.5f, true},
        {std::nextafter(0.05f, 0.0f), false},
        {std::nextafter(0.95f, 1.0f), false},
        {-1.0f, false},
        {nan, false},
        {0.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInformative(c.p), c.informative) << c.p;
    // The column is 100 times the frequency, truncated, minus 1: 5 gives 4 and 95 gives 94.
    EXPECT_EQ(FrequencyColumn(0.05f), 4);
    EXPECT_EQ(FrequencyColumn(0.95f), 94);
    EXPECT_EQ(FrequencyColumn(0.57f), 56);  // float product 57; a double one would give 55
}

TEST(MarkerModel, BafRowTruncatesTowardZeroInDouble) {
    struct Case {
        float baf;
        int row;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 1000},
        {0.5f, 500},
        {0.4999f, 500},  // +0.0001 lifts it
        {-0.0005f, 0},   // product -0.4 truncates to 0
        {-0.0011f, 0},   // -0.99999999: still above -1
        {-0.0012f, -1},  // -1.1
        {1.0008f, 1000},
        {1.0009f, -1},  // 1001.00003: past the last row
        {std::numeric_limits<float>::quiet_NaN(), -1},
        {std::numeric_limits<float>::infinity(), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(BafRow(c.baf), c.row) << c.baf;
}

TEST(MarkerModel, LDCorrelationReadsTableBelowMinusOneAsZero) {
    Vector<float> table(kLdTableSize, 0.0f);
    // 25 * 10000 + 25 * 100 + 25 - 1 = 252524; the fourth frequency takes no part in the index.
    const std::array<float, 4> quarter = {0.25f, 0.25f, 0.25f, 0.25f};  // index 252524
    table[252524] = -1.0f;
    EXPECT_EQ(LDCorrelation(quarter, table), -1.0f);
    table[252524] = std::nextafter(-1.0f, -2.0f);
    EXPECT_EQ(LDCorrelation(quarter, table), 0.0f);
    table[252524] = 0.375f;
    EXPECT_EQ(LDCorrelation(quarter, table), 0.375f);
    // With a nonzero last entry, a lookup that wrapped index -1 round to the table's end would
    // return 0.5, not 0.
    table[kLdTableSize - 1] = 0.5f;
    // Index -1 (all three below 0.01) and not-a-number frequencies have no entry.
    EXPECT_EQ(LDCorrelation({0.001f, 0.001f, 0.001f, 0.997f}, table), 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(LDCorrelation({nan, nan, nan, nan}, table), 0.0f);
}

TEST(DuplicationWindow, NonInformativeMarkersKeepOnlyTheDiagonal) {
    DuplicationChromosome c = RandomChromosome(40, 7);
    for (int i = 0; i < 40; ++i) {
        c.popBAF[i] = 0.3f;
        for (int s = 0; s < kPanelSize; ++s) c.genotypes[i][s] = 1;  // every pair estimable
    }
    c.popBAF[5] = -1.0f;
    c.baf[7] = 1.5f;  // row outside the table: no mu and z, but still in the LD matrix
    // With a constant table, every pair that gets an estimate reads 0.125, whatever its index.
    for (int k = 0; k < kLdTableSize; ++k) c.corLDStd[k] = 0.125f;
    DuplicationWindow window(c.tables(), c.baf);
    // Reach 11 spans all pairs of the 12 markers, so a 0 off the diagonal cannot come from
    // distance.
    window.load(0, 11, 11);
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(window.ldRow(5)[r], r == 5 ? 1.0f : 0.0f) << r;
        EXPECT_EQ(window.ldRow(r)[5], r == 5 ? 1.0f : 0.0f) << r;
    }
    EXPECT_EQ(window.mu()[5], 0.0f);
    EXPECT_EQ(window.mu()[7], 0.0f);
    EXPECT_EQ(window.z()[7], 0.0f);
    EXPECT_EQ(window.ldRow(7)[8], 0.125f);
    EXPECT_EQ(window.mu()[8], c.ncpBAFMean[FrequencyColumn(0.3f)]);
    EXPECT_EQ(window.z()[8], c.zScoreTable[BafRow(c.baf[8])][FrequencyColumn(0.3f)]);
}

TEST(DuplicationWindow, ReusedPairsEqualFreshEstimates) {
    const DuplicationChromosome c = RandomChromosome(150, 11);
    DuplicationWindow reused(c.tables(), c.baf);
    // Overlapping, disjoint, nested and backward steps, and reaches that grow and shrink.
    struct Load {
        int ws, we, reach;
    };
    // From {20, 60, 4} to {25, 62, 19} the windows share markers 25..60, but pairs 5 to 19 apart
    // lay beyond the earlier reach, so the zeros held for them must not be carried over.
    const Load loads[] = {{0, 30, 30},   {10, 45, 19},  {12, 40, 25},  {20, 60, 4},  {25, 62, 19},
                          {80, 120, 40}, {60, 100, 19}, {60, 149, 89}, {149, 149, 0}};
    for (const auto& [ws, we, reach] : loads) {
        reused.load(ws, we, reach);
        DuplicationWindow fresh(c.tables(), c.baf);
        fresh.load(ws, we, reach);
        ASSERT_EQ(reused.size(), we - ws + 1);
        int farPairs = 0;
        for (int r = 0; r < reused.size(); ++r) {
            // Comparing bytes also tells 0.0 from -0.0, which float equality would not.
            EXPECT_EQ(std::memcmp(reused.ldRow(r), fresh.ldRow(r), sizeof(float) * reused.size()),
                      0)
                << ws << ".." << we << " row " << r;
            // Agreement with the fresh window cannot reveal a far pair that both fill in, so these
            // entries are counted separately.
            for (int j = r + reach + 1; j < reused.size(); ++j) farPairs += reused.ldRow(r)[j] != 0;
        }
        EXPECT_EQ(farPairs, 0) << "pairs beyond the reach stay 0";
    }
}

}  // namespace
}  // namespace arraycnv
