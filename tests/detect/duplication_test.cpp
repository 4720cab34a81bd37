#include "detect/duplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "detect/duplication_fixture.h"
#include "detect/duplication_stages.h"
#include "detect/segment_scan.h"

namespace arraycnv {
namespace {

using testing::DuplicationChromosome;

std::vector<DuplicationRow> RowsOf(const Matrix<int>& table) {
    std::vector<DuplicationRow> rows;
    for (int i = 0; i < table.num_rows(); ++i)
        rows.push_back({table[i][0], table[i][1], table[i][2], table[i][3]});
    return rows;
}

// n markers, all informative at frequency 0.5, LD matrix the identity (every table entry
// reads as 0), non-centrality 2 and a BAF z-score of +2 near 1/3 and 2/3, -1 elsewhere.
DuplicationChromosome ModelChromosome(int n) {
    DuplicationChromosome c = testing::RandomChromosome(n, 21);
    for (int i = 0; i < n; ++i)
        c.popBAF[i] = 0.5f, c.baf[i] = i % 3 == 0 ? 0.5f : 1.0f, c.lrr[i] = 0;
    for (int k = 0; k < kLdTableSize; ++k) c.corLDStd[k] = -2.0f;
    for (int col = 0; col < kFrequencyColumns; ++col) c.ncpBAFMean[col] = 2.0f;
    for (int row = 0; row < kBafRows; ++row) {
        const bool split = (row >= 300 && row <= 366) || (row >= 634 && row <= 700);
        for (int col = 0; col < kFrequencyColumns; ++col)
            c.zScoreTable[row][col] = split ? 2.0f : -1.0f;
    }
    return c;
}

// k copies of v summed in single precision.
float RepeatedSum(float v, int k) {
    float sum = 0.0f;
    for (int i = 0; i < k; ++i) sum += v;
    return sum;
}

Matrix<int> Detect(const DuplicationChromosome& c, int minLen) {
    return DetectDuplicationSingleSubjectWithoutHaplotype(c.lrr, c.baf, minLen, 20, c.genotypes,
                                                          c.popBAF, c.zScoreTable, c.ncpBAFMean,
                                                          c.corLDStd, 1.5f, 5.8f);
}

TEST(DuplicationDetector, SearchBoundSendsSixMillionToTheLocalSearch) {
    // A lone raised marker scores its own value; the marker before it is low so that no
    // longer window takes it. No marker is informative, so a local search finds nothing.
    ASSERT_EQ(StoreScore(6.0f), 6000000);
    ASSERT_EQ(StoreScore(6.000001f), 6000001);
    for (const float spike : {6.0f, 6.000001f}) {
        DuplicationChromosome c = ModelChromosome(100);
        for (int i = 0; i < 100; ++i) c.popBAF[i] = -1.0f;
        c.lrr[49] = -10.0f;
        c.lrr[50] = spike;
        const std::vector<DuplicationRow> rows = RowsOf(Detect(c, 1));
        if (spike == 6.0f) {
            EXPECT_TRUE(rows.empty());
        } else {
            EXPECT_EQ(rows, (std::vector<DuplicationRow>{{50, 50, 6000001, 6000001}}));
        }
    }
}

TEST(DuplicationDetector, BafEvidenceDecidesAnLrrSegmentBelowTheBound) {
    for (const bool duplicated : {true, false}) {
        DuplicationChromosome c = ModelChromosome(200);
        for (int i = 100; i < 108; ++i) {
            c.lrr[i] = 1.8f;  // LRR score 14.4 / sqrt(8), about 5.09
            c.baf[i] = duplicated ? (i % 2 == 0 ? 0.333f : 0.667f) : 0.5f;
        }
        const std::vector<DuplicationRow> rows = RowsOf(Detect(c, 3));
        if (!duplicated) {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].first, 100);
        EXPECT_EQ(rows[0].last, 107);
        EXPECT_EQ(rows[0].lrrScore, StoreScore(RepeatedSum(1.8f, 8) * SegmentWeight(8)));
        EXPECT_GT(rows[0].score, 7000000);
    }
}

TEST(DuplicationDetector, LongDuplicationIsRescannedAsOneSegment) {
    // The first scan cuts 30 raised markers into 19 + 11; both are strong and form one long
    // region, whose re-scan allows windows of up to 29 markers.
    DuplicationChromosome c = ModelChromosome(150);
    for (int i = 50; i < 80; ++i) c.lrr[i] = 2.0f;
    const int score = StoreScore(58.0f * SegmentWeight(29));
    EXPECT_EQ(RowsOf(Detect(c, 3)), (std::vector<DuplicationRow>{{50, 78, score, score}}));
}

TEST(DuplicationStages, CandidatesKeepSearchResultsAboveFourMillion) {
    EXPECT_TRUE(NeedsLocalSearch(6000000, 5.8f));
    EXPECT_FALSE(NeedsLocalSearch(6000001, 5.8f));
    Matrix<int> scan(3, 3, 0);
    const int rows[3][3] = {{10, 14, 5000000}, {30, 34, 6000000}, {50, 54, 6000001}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) scan[i][j] = rows[i][j];
    std::set<int> searched;
    const auto search = [&](int first, int last) {
        searched.insert(first);
        EXPECT_EQ(last, first + 4);
        return first == 10 ? LocalSearchResult{8, 13, 2000000, 4000000}
                           : LocalSearchResult{28, 33, 3000000, 4000001};
    };
    EXPECT_EQ(
        DuplicationCandidates(scan, 5.8f, search),
        (std::vector<DuplicationRow>{{28, 33, 3000000, 4000001}, {50, 54, 6000001, 6000001}}));
    EXPECT_EQ(searched, (std::set<int>{10, 30}));
}

TEST(DuplicationStages, StrongCandidatesScoreAboveFivePointSix) {
    EXPECT_FALSE(IsStrongDuplication(5600000));
    EXPECT_TRUE(IsStrongDuplication(5600001));
    const std::vector<DuplicationRow> candidates = {
        {1, 5, 0, 5600000}, {7, 9, 0, 5600001}, {12, 20, 6000001, 6000001}};
    EXPECT_EQ(StrongCandidates(candidates),
              (std::vector<DuplicationRow>{{7, 9, 0, 5600001}, {12, 20, 6000001, 6000001}}));
}

TEST(DuplicationStages, LongRegionsOpenAboveFifteenMarkersAndJoinGapsUpToFifteen) {
    struct Case {
        const char* what;
        std::vector<DuplicationRow> strong;
        std::vector<std::pair<int, int>> regions;
    };
    const Case cases[] = {
        {"15 markers open nothing", {{0, 14, 0, 0}}, {}},
        {"16 markers open a region", {{0, 15, 0, 0}}, {{0, 15}}},
        {"gap 0 joins", {{0, 15, 0, 0}, {15, 18, 0, 0}}, {{0, 18}}},
        {"gap 15 joins, whatever the length", {{0, 15, 0, 0}, {30, 31, 0, 0}}, {{0, 31}}},
        {"gap 16 closes", {{0, 15, 0, 0}, {31, 33, 0, 0}}, {{0, 15}}},
        {"gap 16 closes and opens the next", {{0, 15, 0, 0}, {31, 50, 0, 0}}, {{0, 15}, {31, 50}}},
        {"starting before the last marker closes", {{10, 30, 0, 0}, {29, 35, 0, 0}}, {{10, 30}}},
        {"joins measure from the grown end",
         {{0, 19, 0, 0}, {30, 40, 0, 0}, {55, 57, 0, 0}, {73, 75, 0, 0}},
         {{0, 57}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const DuplicationRow& r : LongRegions(c.strong)) got.emplace_back(r.first, r.last);
        EXPECT_EQ(got, c.regions) << c.what;
    }
    // A region keeps the columns of the candidate that opened it.
    EXPECT_EQ(LongRegions({{0, 15, 7, 8}, {20, 22, 1, 2}}),
              (std::vector<DuplicationRow>{{0, 22, 7, 8}}));
}

TEST(DuplicationStages, RefinedSegmentsNeedAMeanAboveOnePointFive) {
    Vector<float> lrr(80, 0.0f);
    for (int i = 5; i < 14; ++i) lrr[i] = 1.5f;  // 9 markers scoring exactly 4.5: not above
    for (int i = 45; i < 54; ++i) lrr[i] = 1.6f;
    const std::vector<DuplicationRow> regions = {{0, 29, 0, 0}, {40, 69, 0, 0}};
    const int score = StoreScore(RepeatedSum(1.6f, 9) * SegmentWeight(9));
    EXPECT_EQ(RefinedSegments(lrr, 3, regions),
              (std::vector<DuplicationRow>{{45, 53, score, score}}));
}

TEST(DuplicationStages, AssemblyHandsScoresWithinTwoMarkersAndDropsCoveredCandidates) {
    const std::vector<DuplicationRow> refined = {{100, 130, 11, 11}, {200, 220, 22, 22}};
    const std::vector<DuplicationRow> strong = {
        {98, 132, 0, 1},   // both ends within 2: hands its score
        {101, 127, 0, 2},  // last end 3 away: keeps the refined score, still left out
        {199, 222, 0, 3},  // within 2
        {205, 210, 0, 4},  // inside, ends 5 and 10 away
        {300, 310, 0, 5},  // intersects nothing: appended
        {301, 305, 0, 6},  // intersects only an appended row: appended too
        {99, 131, 0, 7},   // a later match hands its score again
    };
    EXPECT_EQ(AssembleDuplications(refined, strong),
              (std::vector<DuplicationRow>{
                  {100, 130, 11, 7}, {200, 220, 22, 3}, {300, 310, 0, 5}, {301, 305, 0, 6}}));
}

}  // namespace
}  // namespace arraycnv
