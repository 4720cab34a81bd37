#include "detect/segment_merge.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "detect/segment_fixture.h"
#include "detect/segment_scan.h"

namespace arraycnv {
namespace {

using testing::Rows;
using testing::Runs;
using testing::StoredWindowScore;
using testing::Table;
using Segments = std::vector<std::array<int, 3>>;

constexpr int kMinLen = 3;
constexpr int kMaxLen = 20;
constexpr int kGapLimit = 15;

// Stored score of ten 2s (20 / sqrt(10)), a candidate of mean 2.
constexpr int kTenTwos = 6324555;

TEST(SegmentMerge, TwoBlocksCloseTogether) {
    const Vector<float> signal = Runs({{5, 0.0f}, {10, 2.0f}, {10, 0.0f}, {10, 2.0f}, {5, 0.0f}});
    const Matrix<int> candidates = DetectSegment(signal, kMinLen, kMaxLen);
    ASSERT_EQ(Rows<3>(candidates), (Segments{{5, 14, kTenTwos}, {25, 34, kTenTwos}}));

    // One region (5, 34), re-scanned with windows of up to 29 markers.
    EXPECT_EQ(Rows<3>(MergeShortSegments(candidates)), (Segments{{5, 34, 0}}));
    EXPECT_EQ(Rows<3>(DetectSegment_Merge(signal, kMinLen, kMaxLen)),
              (Segments{{5, 33, StoredWindowScore(signal, 5, 33)}}));
    EXPECT_EQ(StoredWindowScore(signal, 5, 33) / 10000, 705);

    // Gap 11 joins them; padded to (5, 54) and cut to the last marker, 39.
    EXPECT_EQ(Rows<3>(MergeShortSegments_old(candidates, kGapLimit, signal.dim())),
              (Segments{{5, 39, 1}}));
    EXPECT_EQ(Rows<3>(DetectSegment_Merge_old(signal, kMinLen, kMaxLen, kGapLimit)),
              (Segments{{5, 34, StoredWindowScore(signal, 5, 34)}}));
    EXPECT_EQ(StoredWindowScore(signal, 5, 34) / 10000, 730);
}

TEST(SegmentMerge, LoneCandidate) {
    const Vector<float> signal = Runs({{5, 0.0f}, {10, 2.0f}, {40, 0.0f}});
    // The candidate is its own region; re-scanned with windows of up to 9 markers: 18 / 3.
    EXPECT_EQ(Rows<3>(DetectSegment_Merge(signal, kMinLen, kMaxLen)), (Segments{{5, 13, 6000000}}));
    // Returned unchanged, unpadded, and not scanned again.
    EXPECT_EQ(Rows<3>(DetectSegment_Merge_old(signal, kMinLen, kMaxLen, kGapLimit)),
              (Segments{{5, 14, kTenTwos}}));
}

TEST(SegmentMerge, CandidatesBelowTheOneCopyLimitButAboveTheHomozygousMean) {
    const Vector<float> signal = Runs({{5, 0.0f}, {5, 1.9f}, {10, 0.0f}, {5, 1.9f}, {5, 0.0f}});
    const Matrix<int> candidates = DetectSegment(signal, kMinLen, kMaxLen);
    ASSERT_EQ(candidates.num_rows(), 2);
    EXPECT_EQ(Rows<3>(MergeShortSegments(candidates)), (Segments{{0, 0, 0}}));
    EXPECT_EQ(DetectSegment_Merge(signal, kMinLen, kMaxLen).num_rows(), 0);

    EXPECT_EQ(Rows<3>(MergeShortSegments_old(candidates, kGapLimit, signal.dim())),
              (Segments{{5, 29, 1}}));
    EXPECT_EQ(Rows<3>(DetectSegment_Merge_old(signal, kMinLen, kMaxLen, kGapLimit)),
              (Segments{{5, 9, StoredWindowScore(signal, 5, 9)},
                        {20, 24, StoredWindowScore(signal, 20, 24)}}));
}

TEST(SegmentMerge, ShortClosedRegionCarriesItsOwnSegmentScore) {
    const Vector<float> signal = Runs({{5, 0.0f}, {10, 2.0f}, {20, 0.0f}, {10, 2.0f}, {30, 0.0f}});
    const Matrix<int> candidates = DetectSegment(signal, kMinLen, kMaxLen);
    // The gap of 21 closes (5, 14) padded to (5, 19); the last region is padded by 20.
    EXPECT_EQ(Rows<3>(MergeShortSegments_old(candidates, kGapLimit, signal.dim())),
              (Segments{{5, 19, 1}, {35, 64, 1}}));
    // (5, 19) has 15 markers, so it is not scanned again: its score is that of the whole
    // region, 20 / sqrt(15). (35, 64) is scanned again.
    EXPECT_EQ(Rows<3>(DetectSegment_Merge_old(signal, kMinLen, kMaxLen, kGapLimit)),
              (Segments{{5, 19, StoredWindowScore(signal, 5, 19)}, {35, 44, kTenTwos}}));
    EXPECT_EQ(StoredWindowScore(signal, 5, 19) / 10000, 516);
}

TEST(SegmentMerge, NoCandidateKeptRescansTheSignalStart) {
    const Vector<float> signal = Runs(
        {{10, 1.5f}, {20, 0.0f}, {10, 1.5f}, {20, 0.0f}, {10, 1.5f}, {20, 0.0f}});
    const Matrix<int> candidates = DetectSegment(signal, kMinLen, kMaxLen);
    ASSERT_EQ(candidates.num_rows(), 3);
    EXPECT_EQ(Rows<3>(MergeShortSegments_old(candidates, kGapLimit, signal.dim())),
              (Segments{{0, 20, 0}}));
    EXPECT_EQ(Rows<3>(DetectSegment_Merge_old(signal, kMinLen, kMaxLen, kGapLimit)),
              (Segments{{0, 9, StoredWindowScore(signal, 0, 9)}}));
    EXPECT_EQ(DetectSegment_Merge(signal, kMinLen, kMaxLen).num_rows(), 0);
}

TEST(MergeShortSegments, RegionRunsFromFirstToLastCandidateAboveTheLimit) {
    // 5.16 itself is not above the limit; the weak candidate between strong ones is inside.
    const Matrix<int> candidates = Table<3>({{0, 4, 9000000},
                                             {10, 19, 5160000},
                                             {30, 34, 5160001},
                                             {40, 49, 4000000},
                                             {60, 64, 5200000},
                                             {70, 79, 5160000}});
    EXPECT_EQ(Rows<3>(MergeShortSegments(candidates)), (Segments{{0, 64, 0}}));
    EXPECT_EQ(Rows<3>(MergeShortSegments(Table<3>({{10, 19, 5160000}, {30, 34, 5160001}}))),
              (Segments{{30, 34, 0}}));
}

TEST(MergeShortSegmentsOld, GapsPaddingAndWeakCandidates) {
    // A score of 4 over 5 markers is a mean of 4 / sqrt(5) = 1.79, not above 1.8: (22, 26) is
    // not kept, so it neither joins nor bridges.
    // A gap of exactly the limit starts a new region; one less joins.
    const Matrix<int> candidates = Table<3>(
        {{5, 14, kTenTwos}, {22, 26, 4000000}, {29, 38, kTenTwos}, {52, 61, kTenTwos}});
    EXPECT_EQ(Rows<3>(MergeShortSegments_old(candidates, kGapLimit, 70)),
              (Segments{{5, 19, 1}, {29, 69, 1}}));
    EXPECT_EQ(Rows<3>(MergeShortSegments_old(candidates, kGapLimit, 200)),
              (Segments{{5, 19, 1}, {29, 81, 1}}));

    const Matrix<int> weak = Table<3>({{3, 7, 4000000}, {22, 26, 4000000}});
    EXPECT_EQ(Rows<3>(MergeShortSegments_old(weak, kGapLimit, 10)), (Segments{{0, 9, 0}}));
    EXPECT_EQ(Rows<3>(MergeShortSegments_old(weak, kGapLimit, 100)), (Segments{{0, 20, 0}}));
}

TEST(SegmentMerge, FewerThanTwoCandidatesAreTheRegions) {
    const Matrix<int> one = Table<3>({{3, 9, 4500000}});
    EXPECT_EQ(Rows<3>(MergeShortSegments(one)), (Segments{{3, 9, 4500000}}));
    EXPECT_EQ(Rows<3>(MergeShortSegments_old(one, kGapLimit, 100)), (Segments{{3, 9, 4500000}}));
    const Matrix<int> none(0, 3, 0);
    EXPECT_EQ(MergeShortSegments(none).num_rows(), 0);
    EXPECT_EQ(MergeShortSegments_old(none, kGapLimit, 100).num_rows(), 0);
    EXPECT_EQ(DetectSegment_Merge(Runs({{30, 0.0f}}), kMinLen, kMaxLen).num_rows(), 0);
    EXPECT_EQ(DetectSegment_Merge_old(Runs({{30, 0.0f}}), kMinLen, kMaxLen, kGapLimit).num_rows(),
              0);
}

}  // namespace
}  // namespace arraycnv
