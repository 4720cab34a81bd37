#include "detect/boundary_refinement.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "detect/refine_fixture.h"
#include "detect/segment_fixture.h"

namespace arraycnv {
namespace {

using testing::FlatDuplicationChromosome;
using testing::Rows;
using testing::Runs;
using testing::StoredWindowScore;
using testing::Table;
using Rows4 = std::vector<std::array<int, 4>>;

constexpr int kMinLen = 3;

// A BAF of n markers, homozygous except at the listed heterozygous markers.
Vector<float> Homozygous(int n, const std::vector<int>& heterozygous) {
    Vector<float> baf(n, 0.0f);
    for (const int i : heterozygous) baf[i] = 0.5f;
    return baf;
}

// Row of a deletion table for the window first..last of x, with its stored window score.
std::array<int, 4> DeletionRow(const Vector<float>& x, int first, int last) {
    return {first, last, StoredWindowScore(x, first, last), 0};
}

TEST(OneCopyStretch, IsTheRunWidenedAcrossOneIsolatedHeterozygousMarkerPerSide) {
    // Heterozygous markers at 5, 40, 60, 61 and 90 of 100.
    const Vector<float> baf = Homozygous(100, {5, 40, 60, 61, 90});
    // Run 6..39: marker 4 is homozygous, so 5 is isolated and the stretch reaches 0; marker
    // 41 is homozygous, so 40 is isolated and the stretch reaches 59.
    EXPECT_EQ(OneCopyStretch(baf, 20, 30).lo, 0);
    EXPECT_EQ(OneCopyStretch(baf, 20, 30).hi, 59);
    // Run 41..59: the two heterozygous markers 60 and 61 are not crossed.
    EXPECT_EQ(OneCopyStretch(baf, 45, 50).lo, 6);
    EXPECT_EQ(OneCopyStretch(baf, 45, 50).hi, 59);
    // Run 91..99 reaches the chromosome's end; on the left 90 is crossed into 62..89.
    EXPECT_EQ(OneCopyStretch(baf, 95, 99).lo, 62);
    EXPECT_EQ(OneCopyStretch(baf, 95, 99).hi, 99);
}

struct DeletionCase {
    std::string name;
    bool oneCopy;  // else homozygous
    Vector<float> x;
    std::vector<int> heterozygous;  // one-copy only: BAF is homozygous elsewhere
    Rows4 rows;
    Rows4 expected;  // homozygous: column 3 unused
};

std::vector<DeletionCase> DeletionCases() {
    std::vector<DeletionCase> cases;
    {
        // Only the last 23 markers of a 40-marker deletion were called.
        const Vector<float> x = Runs({{20, 0}, {40, 1}, {40, 0}});
        cases.push_back({"late start recovered",
                         true,
                         x,
                         {5, 90},
                         {DeletionRow(x, 37, 59)},
                         {DeletionRow(x, 20, 59)}});
    }
    {
        const Vector<float> x = Runs({{20, 0}, {40, 1}, {40, 0}});
        cases.push_back({"two pieces joined",
                         true,
                         x,
                         {5, 90},
                         {DeletionRow(x, 20, 39), DeletionRow(x, 40, 59)},
                         {DeletionRow(x, 20, 59)}});
    }
    {
        // Flanks of 0.9 would raise the score but average below half the row's mean (1.0).
        const Vector<float> x = Runs({{20, 0}, {30, 0.9f}, {5, 2}, {30, 0.9f}, {15, 0}});
        cases.push_back({"short row not grown over weaker flanks",
                         true,
                         x,
                         {5, 95},
                         {DeletionRow(x, 50, 54)},
                         {DeletionRow(x, 50, 54)}});
    }
    {
        // Flanks averaging exactly half the row's mean are taken in.
        const Vector<float> x = Runs({{20, 0}, {30, 1}, {5, 2}, {30, 1}, {15, 0}});
        cases.push_back({"flanks at half the mean taken in",
                         true,
                         x,
                         {5, 95},
                         {DeletionRow(x, 50, 54)},
                         {DeletionRow(x, 20, 84)}});
    }
    {
        const Vector<float> x = Runs({{20, 0}, {40, 1}, {40, 0}});
        cases.push_back({"split across one heterozygous marker joined",
                         true,
                         x,
                         {5, 40, 90},
                         {DeletionRow(x, 20, 39), DeletionRow(x, 41, 59)},
                         {DeletionRow(x, 20, 59)}});
        cases.push_back({"two heterozygous markers are not crossed",
                         true,
                         x,
                         {5, 40, 41, 90},
                         {DeletionRow(x, 20, 39), DeletionRow(x, 42, 59)},
                         {DeletionRow(x, 20, 39), DeletionRow(x, 42, 59)}});
    }
    {
        // [20, 23] scores 8 / 2 and the row 12 / 3: both 4.0f; the tie keeps the row.
        const Vector<float> x = Runs({{20, 0}, {4, 2}, {4, 0.75f}, {1, 1}, {20, 0}});
        cases.push_back({"a tie keeps the row",
                         true,
                         x,
                         {5, 45},
                         {DeletionRow(x, 20, 28)},
                         {DeletionRow(x, 20, 28)}});
    }
    {
        // From start 20, [20, 23] (16 / 2) and [20, 28] (24 / 3) both score 8.0f, above every
        // other window; the shorter one wins.
        const Vector<float> x = Runs({{20, 0}, {4, 4}, {4, 1.5f}, {1, 2}, {20, 0}});
        cases.push_back({"equal scores from one start: the shortest window",
                         true,
                         x,
                         {5, 45},
                         {DeletionRow(x, 20, 21)},
                         {DeletionRow(x, 20, 23)}});
    }
    {
        // The weak tail lowers the row's score; a window inside the row tests no added block.
        const Vector<float> x = Runs({{20, 0}, {10, 2}, {3, 0.1f}, {20, 0}});
        cases.push_back({"a row shrinks to its strong part",
                         true,
                         x,
                         {5, 50},
                         {DeletionRow(x, 20, 32)},
                         {DeletionRow(x, 20, 29)}});
    }
    {
        const Vector<float> x = Runs({{20, 0}, {400, 1}, {20, 0}});
        cases.push_back({"ends move at most 100 markers out",
                         true,
                         x,
                         {5, 435},
                         {DeletionRow(x, 200, 219)},
                         {DeletionRow(x, 100, 319)}});
    }
    {
        // Taking in k markers of 7 keeps the mean above 10 only for k <= 6; the seven windows
        // with k = 6 score alike and the one starting first wins.
        const Vector<float> x = Runs({{40, 0}, {20, 7}, {10, 12}, {20, 7}, {40, 0}});
        cases.push_back({"homozygous mean bound, then the smallest start",
                         false,
                         x,
                         {},
                         {DeletionRow(x, 60, 69)},
                         {DeletionRow(x, 54, 69)}});
    }
    {
        const Vector<float> x = Runs({{20, 0}, {40, 1}, {40, 0}});
        cases.push_back(
            {"unreported rows are left out", true, x, {5, 90}, {{30, 40, 3999999, 0}}, {}});
    }
    return cases;
}

TEST(RefineDeletions, TableOfSmallSignals) {
    for (const DeletionCase& c : DeletionCases()) {
        SCOPED_TRACE(c.name);
        if (c.oneCopy) {
            const Vector<float> baf = Homozygous(c.x.dim(), c.heterozygous);
            EXPECT_EQ(Rows<4>(RefineOneCopyDeletions(Table<4>(c.rows), c.x, baf, kMinLen)),
                      c.expected);
        } else {
            std::vector<std::array<int, 3>> rows, expected;
            for (const auto& r : c.rows) rows.push_back({r[0], r[1], r[2]});
            for (const auto& r : c.expected) expected.push_back({r[0], r[1], r[2]});
            EXPECT_EQ(Rows<3>(RefineHomozygousDeletions(Table<3>(rows), c.x, kMinLen)), expected);
        }
    }
}

TEST(RefineDeletions, EmptyTableKeepsItsColumns) {
    const Vector<float> x(10, 0.0f);
    EXPECT_EQ(RefineOneCopyDeletions(Matrix<int>(0, 4, 0), x, x, kMinLen).num_cols(), 4);
    EXPECT_EQ(RefineHomozygousDeletions(Matrix<int>(0, 3, 0), x, kMinLen).num_cols(), 3);
}

// Combined score of a window a..b of the flat chromosome with z-scores 0: the BAF terms are
// f = sqrt(L) (float) and e = 0.
int FlatCombinedScore(const Vector<float>& lrr, int a, int b) {
    const int L = b - a + 1;
    float sum = 0.0f;
    for (int k = a; k <= b; ++k) sum += lrr[k];
    const float score = sum * static_cast<float>(1.0 / std::sqrt(static_cast<double>(L)));
    const float f = static_cast<float>(std::sqrt(static_cast<double>(L)));
    const float e = 0.0f / f;
    const double rootL = std::sqrt(static_cast<double>(static_cast<float>(L)));
    const float numerator = static_cast<float>(static_cast<double>(e * f) +
                                               static_cast<double>(score) * 1.5 * rootL);
    const float F = static_cast<float>(
        static_cast<double>(numerator) /
        std::sqrt(static_cast<double>(f * f) + 2.25 * static_cast<double>(L)));
    return static_cast<int>(1e6f * F);
}

TEST(RefineDuplications, MovesOnlyWhereTheCombinedScoreHolds) {
    const Vector<float> lrr = Runs({{20, 0}, {40, 1}, {40, 0}});
    const int whole = StoredWindowScore(lrr, 20, 59);
    const int piece = StoredWindowScore(lrr, 20, 39);
    const int combined = FlatCombinedScore(lrr, 20, 59);  // about 5.26e6
    ASSERT_GT(combined, 5000000);
    ASSERT_LT(combined, 9000000);
    struct Case {
        std::string name;
        float frequency;  // -1: no informative marker
        Rows4 rows, expected;
    };
    const std::vector<Case> cases = {
        {"combined score would drop: left in place",
         0.5f,
         {{20, 39, piece, 9000000}},
         {{20, 39, piece, 9000000}}},
        {"combined score holds: moved with it",
         0.5f,
         {{20, 39, piece, 5000000}},
         {{20, 59, whole, combined}}},
        {"no BAF evidence: moved, the higher score kept",
         -1.0f,
         {{20, 39, piece, 9000000}},
         {{20, 59, whole, 9000000}}},
        {"no BAF evidence: moved with its LRR score",
         -1.0f,
         {{20, 39, piece, 5000000}},
         {{20, 59, whole, whole}}},
        {"overlaps resolved by duplication score",
         0.5f,
         {{20, 39, piece, 9000000}, {30, 49, StoredWindowScore(lrr, 30, 49), 5000000}},
         {{20, 39, piece, 9000000}}},
        // Neither row moves (the combined score would drop); of equal scores the row with the
        // smaller first marker is kept, whatever the table order.
        {"equal scores: the earlier first marker kept",
         0.5f,
         {{30, 49, StoredWindowScore(lrr, 30, 49), 9000000}, {20, 39, piece, 9000000}},
         {{20, 39, piece, 9000000}}},
        {"unreported rows are left out", 0.5f, {{20, 39, 9000000, 3999999}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlatDuplicationChromosome chromosome(lrr, c.frequency, 0.0f);
        LocalDuplicationSearch search(chromosome.baf, chromosome.lrr, chromosome.tables());
        EXPECT_EQ(Rows<4>(RefineDuplications(Table<4>(c.rows), lrr, kMinLen, search)), c.expected);
    }
}

}  // namespace
}  // namespace arraycnv
