#include "detect/leave_one_out.h"

#include <gtest/gtest.h>

#include <array>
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

TEST(LeaveOneOutScore, LeavesOutTheFirstOfEqualHighestValues) {
    // Leaving out marker 1 sums 3.54875231 + 1.49220753 + 7.33929729 and leaving out marker 3
    // sums 3.54875231 + 7.33929729 + 1.49220753: the two round apart in the stored score.
    Vector<float> x(4, 0.0f);
    x[0] = 3.54875231f;
    x[1] = 7.33929729f;
    x[2] = 1.49220753f;
    x[3] = 7.33929729f;
    EXPECT_EQ(LeaveOneOutScore(x, 0, 3), 7147744);
    // The values that stay, in marker order, when marker 1 or marker 3 is left out.
    const Vector<float> withoutMarker1 = Runs({{1, x[0]}, {1, x[2]}, {1, x[3]}});
    const Vector<float> withoutMarker3 = Runs({{1, x[0]}, {1, x[1]}, {1, x[2]}});
    EXPECT_EQ(LeaveOneOutScore(x, 0, 3), StoredWindowScore(withoutMarker1, 0, 2));
    EXPECT_NE(StoredWindowScore(withoutMarker1, 0, 2), StoredWindowScore(withoutMarker3, 0, 2));
}

TEST(DropExtremeMarkerDeletions, TableOfSmallRows) {
    // Rows at 10..12 of a 30-marker deletion signal.
    struct Case {
        std::string name;
        float a, b, c;  // x at markers 10, 11, 12
        std::array<int, 4> row;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"uniform 3-marker deletion kept", 4, 4, 4, {10, 12, 6928203, 0}, true},
        {"made by one outlier: dropped", 0.5f, 0.5f, 9, {10, 12, 5773502, 0}, false},
        {"exactly 4 without the highest: kept",
         2.82842731f,
         9,
         2.82842731f,
         {10, 12, 8460000, 0},
         true},
        {"just below 4 without the highest: dropped",
         2.82842708f,
         9,
         2.82842708f,
         {10, 12, 8460000, 0},
         false},
        {"1-marker row untested", 0, 20, 0, {11, 11, 20000000, 0}, true},
        {"unreported row untested", 0.5f, 0.5f, 9, {10, 12, 3999999, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector<float> x(30, 0.0f);
        x[10] = c.a, x[11] = c.b, x[12] = c.c;
        // A uniform row ahead of the tested one stays ahead of it.
        x[1] = x[2] = x[3] = 4.0f;
        const std::vector<std::array<int, 4>> rows = {{1, 3, 6928203, 0}, c.row};
        std::vector<std::array<int, 4>> expected = {rows[0]};
        if (c.kept) expected.push_back(c.row);
        EXPECT_EQ(Rows<4>(DropExtremeMarkerDeletions(Table<4>(rows), x)), expected);
    }
}

TEST(DropExtremeMarkerDuplications, BafEvidenceCanCarryARowWhoseLrrFalls) {
    struct Case {
        std::string name;
        float frequency;  // -1: no informative marker
        float z;          // z-score of every informative marker
        std::vector<std::pair<int, float>> lrr;
        bool kept;
    };
    // The row is always markers 10..12 with duplication score 8.
    const std::vector<Case> cases = {
        {"one outlier, no BAF evidence: dropped",
         -1,
         0,
         {{10, 0}, {2, 0.3f}, {1, 8}, {7, 0}},
         false},
        {"uniform, no BAF evidence: kept", -1, 0, {{10, 0}, {2, 4}, {1, 9}, {7, 0}}, true},
        {"one outlier, BAF evidence: kept", 0.5f, 4, {{10, 0}, {2, 1}, {1, 8}, {7, 0}}, true},
        // (3 z + zR 1.5 sqrt 2) / sqrt(3 + 2.25 x 2) is about 4.16: the BAF terms of all three
        // markers over the LRR weight of two. Three LRR markers would give 3.87, and the BAF
        // terms of two markers 3.37.
        {"BAF of all markers, LRR of L - 1: kept",
         0.5f,
         2.8f,
         {{10, 0}, {2, 1}, {1, 8}, {7, 0}},
         true},
        {"one outlier, BAF against: dropped", 0.5f, 0, {{10, 0}, {2, 1}, {1, 8}, {7, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector<float> lrr(20, 0.0f);
        int i = 0;
        for (const auto& [count, value] : c.lrr)
            for (int k = 0; k < count; ++k) lrr[i++] = value;
        const FlatDuplicationChromosome chromosome(lrr, c.frequency, c.z);
        LocalDuplicationSearch search(chromosome.baf, chromosome.lrr, chromosome.tables());
        const std::vector<std::array<int, 4>> rows = {{10, 12, 5000000, 8000000},
                                                      {15, 15, 9000000, 9000000}};
        std::vector<std::array<int, 4>> expected;
        if (c.kept) expected.push_back(rows[0]);
        expected.push_back(rows[1]);  // 1 marker: untested
        EXPECT_EQ(Rows<4>(DropExtremeMarkerDuplications(Table<4>(rows), lrr, search)), expected);
    }
}

}  // namespace
}  // namespace arraycnv
