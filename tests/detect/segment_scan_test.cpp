#include "detect/segment_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "detect/segment_fixture.h"

namespace arraycnv {
namespace {

using testing::Rows;
using testing::Runs;
using testing::StoredWindowScore;
using Segments = std::vector<std::array<int, 3>>;

TEST(DetectSegment, NothingToScanGivesAnEmptyThreeColumnTable) {
    struct Case {
        Vector<float> signal;
        int maxLen;
    };
    const Case cases[] = {
        {Vector<float>(), 20},      // empty signal
        {Runs({{10, 5.0f}}), 1},    // no window length allowed
        {Runs({{10, 5.0f}}), 0},    //
        {Runs({{10, 0.0f}}), 20},   // all zero
        {Runs({{10, -5.0f}}), 20},  // all negative
    };
    for (const Case& c : cases) {
        const Matrix<int> table = DetectSegment(c.signal, 3, c.maxLen);
        EXPECT_EQ(table.num_rows(), 0);
        EXPECT_EQ(table.num_cols(), 3);
    }
}

TEST(DetectSegment, TenRaisedMarkersComeOutAsOneSegment) {
    const Vector<float> signal = Runs({{5, 0.0f}, {10, 2.0f}, {5, 0.0f}});
    EXPECT_EQ(Rows<3>(DetectSegment(signal, 3, 20)),
              (Segments{{5, 14, StoredWindowScore(signal, 5, 14)}}));
    EXPECT_EQ(StoredWindowScore(signal, 5, 14), 6324555);

    // Alone, with maxLen 10, the windows stop at nine markers: 18 / 3 = 6 exactly.
    const Vector<float> block = Runs({{10, 2.0f}});
    EXPECT_EQ(Rows<3>(DetectSegment(block, 3, 10)), (Segments{{0, 8, 6000000}}));
}

TEST(DetectSegment, ShortAcceptedWindowBlocksItsStartsBeforeTheLengthFilterDropsIt) {
    const Vector<float> signal = Runs({{2, 4.0f}, {30, 0.9f}, {10, 0.0f}});
    // (0, 1) scores 8 / sqrt(2) and is accepted first, so start 1 cannot be; minLen 3 then
    // drops it. The next start, 2, takes nineteen 0.9s.
    EXPECT_EQ(Rows<3>(DetectSegment(signal, 3, 20)),
              (Segments{{2, 20, StoredWindowScore(signal, 2, 20)}}));
    EXPECT_EQ(StoredWindowScore(signal, 2, 20) / 10000, 392);
    // With minLen 2 the blocking window itself is kept.
    EXPECT_EQ(Rows<3>(DetectSegment(signal, 2, 20)),
              (Segments{{0, 1, StoredWindowScore(signal, 0, 1)},
                        {2, 20, StoredWindowScore(signal, 2, 20)}}));
}

TEST(DetectSegment, WindowsStopOneMarkerShortOfMaxLen) {
    const Vector<float> signal = Runs({{50, 2.0f}});
    EXPECT_EQ(Rows<3>(DetectSegment(signal, 3, 20)),
              (Segments{{0, 18, StoredWindowScore(signal, 0, 18)},
                        {19, 37, StoredWindowScore(signal, 19, 37)},
                        {38, 49, StoredWindowScore(signal, 38, 49)}}));
}

TEST(DetectSegment, BestScoreMustExceedTheThresholdStrictly) {
    const float atThreshold = 3.8f;
    const float above = std::nextafter(atThreshold, 10.0f);
    // A lone marker's best window is itself (weight 1): its score is its value.
    EXPECT_EQ(DetectSegment(Runs({{3, 0.0f}, {1, atThreshold}, {3, 0.0f}}), 1, 20).num_rows(), 0);
    EXPECT_EQ(Rows<3>(DetectSegment(Runs({{3, 0.0f}, {1, above}, {3, 0.0f}}), 1, 20)),
              (Segments{{3, 3, static_cast<int>(1e6f * above)}}));
}

TEST(DetectSegment, TiesKeepTheShorterWindowAndDoNotReject) {
    // From start 0 the windows of 1 and 4 markers both score 5 (5 / 1 and 10 / 2): the
    // shorter is kept, and start 3 is then free to be accepted on its own.
    EXPECT_EQ(Rows<3>(DetectSegment(Runs({{1, 5.0f}, {2, 0.0f}, {1, 5.0f}, {5, 0.0f}}), 1, 20)),
              (Segments{{0, 0, 5000000}, {3, 3, 5000000}}));

    // Start 0's best window (0, 3) scores 8 / 2 = 4, start 1's best (the marker 4 alone) 4 as
    // well: an equal score inside the window does not reject start 0.
    EXPECT_EQ(Rows<3>(DetectSegment(Runs({{1, 1.5f}, {1, 4.0f}, {1, 1.0f}, {1, 1.5f}, {5, 0.0f}}),
                                    1, 20)),
              (Segments{{0, 3, 4000000}}));
}

TEST(DetectSegment, ScoreAtTheBestEndItselfDoesNotReject) {
    // Start 0's best window is (0, 3) with score 8 / 2 = 4; start 3 alone scores 5 but is the
    // window's last marker, which is not looked at, so start 0 wins and covers it.
    EXPECT_EQ(Rows<3>(DetectSegment(Runs({{1, 3.0f}, {2, 0.0f}, {1, 5.0f}, {5, 0.0f}}), 1, 20)),
              (Segments{{0, 3, 4000000}}));
}

TEST(DetectSegment, RejectedStartClearsNothing) {
    // Start 0 (best (0, 2), 11 / sqrt(3)) is rejected by start 1, whose best window (1, 3)
    // scores 15 / sqrt(3). Start 1 is then accepted, reaching past start 0's window.
    const Vector<float> signal = Runs({{1, 1.0f}, {3, 5.0f}, {5, 0.0f}});
    EXPECT_EQ(Rows<3>(DetectSegment(signal, 1, 4)),
              (Segments{{1, 3, StoredWindowScore(signal, 1, 3)}}));
}

TEST(DetectSegment, WindowsPastTheWeightTableUseTheSameWeight) {
    // A re-scan of a long region: 1600 ones, windows of up to 1600 markers; the longest window
    // scores best, with weight 1/sqrt(1600) rounded to float.
    const Vector<float> signal = Runs({{1600, 1.0f}});
    EXPECT_EQ(Rows<3>(DetectSegment(signal, 3, 1601)),
              (Segments{{0, 1599, StoredWindowScore(signal, 0, 1599)}}));
    EXPECT_EQ(StoredWindowScore(signal, 0, 1599), 40000000);
}

// The scan as first written down: one start at a time, explicit clearing, length filter last.
Segments LiteralScan(const Vector<float>& signal, int minLen, int maxLen) {
    const int n = signal.dim();
    std::vector<float> bestScore(static_cast<std::size_t>(n), 0.0f);
    std::vector<int> bestEnd(static_cast<std::size_t>(n), 0);
    for (int j = 0; j < n; ++j) {
        float sum = 0.0f;
        for (int L = 1; L <= maxLen - 1 && j + L <= n; ++L) {
            sum += signal[j + L - 1];
            const float score = static_cast<float>(1.0 / std::sqrt(static_cast<double>(L))) * sum;
            if (score > bestScore[j]) {
                bestScore[j] = score;
                bestEnd[j] = j + L - 1;
            }
        }
    }
    Segments accepted;
    for (int j = 0; j < n; ++j) {
        if (!(bestScore[j] > 3.8f)) continue;
        bool rejected = false;
        for (int k = j + 1; k < bestEnd[j]; ++k) rejected = rejected || bestScore[k] > bestScore[j];
        if (rejected) continue;
        accepted.push_back({j, bestEnd[j], static_cast<int>(1e6f * bestScore[j])});
        for (int k = j + 1; k <= bestEnd[j]; ++k) bestScore[k] = 0.0f;
    }
    Segments kept;
    for (const auto& row : accepted)
        if (row[1] - row[0] + 1 >= minLen) kept.push_back(row);
    return kept;
}

TEST(DetectSegment, AgreesWithTheLiteralScanOnNoisySignals) {
    std::mt19937 random(5u);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = static_cast<int>(random() % 400);
        const int maxLen = 1 + static_cast<int>(random() % 40);
        const int minLen = 1 + static_cast<int>(random() % 6);
        // Noise with occasional raised stretches, so that long windows win too.
        Vector<float> signal(n, 0.0f);
        for (int i = 0; i < n; ++i) signal[i] = noise(random) + (i / 25 % 3 == 1 ? 1.5f : 0.0f);
        ASSERT_EQ(Rows<3>(DetectSegment(signal, minLen, maxLen)),
                  LiteralScan(signal, minLen, maxLen))
            << "n " << n << " minLen " << minLen << " maxLen " << maxLen;
    }
}

TEST(StoreScore, TruncatesTheFloatProductAndClampsToInt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float score;
        int stored;
    };
    const Case cases[] = {
        {4.5f, 4500000},        {4.13f, static_cast<int>(1e6f * 4.13f)},
        {0.0000015f, 1},                                   // 1.5 truncated
        {-0.0000015f, -1},                                 // toward zero
        {2000.0f, 2000000000},  {2147.4834f, 2147483392},  // 1e6f times it still fits
        {2147.4836f, INT_MAX},                             // 1e6f times it rounds to 2^31
        {1e9f, INT_MAX},        {inf, INT_MAX},
        {-2147.4836f, INT_MIN},  // -2^31 itself
        {-1e9f, INT_MIN},       {nan, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(StoreScore(c.score), c.stored) << c.score;
}

TEST(StoredScore, DividesTheFloatOfTheIntByAMillion) {
    EXPECT_EQ(StoredScore(4000000), 4.0f);
    EXPECT_EQ(StoredScore(4129999), 4129999.0f / 1e6f);
    EXPECT_LT(StoredScore(3999999), 4.0f);
}

}  // namespace
}  // namespace arraycnv
