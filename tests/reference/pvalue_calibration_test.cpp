/*
 * Checks the table that turns a call's score into a p-value, built from the best scores of null
 * samples. Scores are whole millionths, with -1 for a sample without a call. Row i stands for a
 * score of 4.00 + i / 100, and an entry is (samples reaching the row + 1) / (samples + 1). One
 * test pins exact entries, the other the shape of whole columns.
 */
#include "reference/pvalue_calibration.h"

#include <gtest/gtest.h>

namespace arraycnv {
namespace {

// Gives one sample the same best score in every column, so a test can expect equal entries across
// a row.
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
    // Fixed multipliers spread the scores repeatably, and every fifth sample has no deletion.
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
            // No score reaches the last row, which leaves (0 + 1) / (37 + 1). Duplications, for
            // instance, stay below 5.80. The added 1 is also what keeps entries above zero.
            EXPECT_EQ(table[kPValueRows - 1][j], 1.0f / 38.0f);
        }
    }
}

}  // namespace
}  // namespace arraycnv
