#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hmm/hmm_fixture.h"
#include "hmm/likelihood_caller.h"
#include "formats/results_file.h"

namespace arraycnv {
namespace {

using testing::kTestCalibration;
using testing::SmallGenome;
using testing::SmallSample;

// Chromosome 2 holds two markers only.
const std::vector<int> kCounts = {3000, 2, 1500};

std::vector<HmmCall> Call(const HmmMarkers& markers, const SmallSample& s,
                          const std::vector<MarkerSpan>& others = {}, int chrid = 0) {
    return CallSampleLikelihood(LikelihoodReference(markers), s.lrr.data(), s.baf.data(), chrid, 3,
                                others, kTestCalibration);
}

TEST(LikelihoodCaller, FindsEachPlantedCopyNumberWithItsTypeAndEnds) {
    const HmmMarkers markers = SmallGenome(kCounts);
    SmallSample sample(markers, 1);
    sample.plant(markers, 1, 1000, 1005, 1);
    sample.plant(markers, 1, 2000, 2009, 0);
    sample.plant(markers, 3, 500, 529, 3);
    // A deep deletion of a chromosome too short for a segment is no call (and no fault).
    sample.plant(markers, 2, 0, 1, 0);
    const std::vector<HmmCall> calls = Call(markers, sample);
    ASSERT_EQ(calls.size(), 3u);
    const struct {
        int chr, first, last, type;
    } expected[] = {{1, 1000, 1005, kDeletionType},
                    {1, 2000, 2009, kHomozygousDeletionType},
                    {3, 500, 529, kDuplicationType}};
    for (std::size_t k = 0; k < calls.size(); ++k) {
        EXPECT_EQ(calls[k].span.chr, expected[k].chr) << k;
        EXPECT_NEAR(calls[k].span.first, expected[k].first, 1) << k;
        EXPECT_NEAR(calls[k].span.last, expected[k].last, 1) << k;
        EXPECT_EQ(calls[k].span.type, expected[k].type) << k;
        EXPECT_GT(calls[k].llr, 8.0) << k;
        EXPECT_GE(calls[k].expected, 0.0) << k;
        EXPECT_LE(calls[k].expected, 0.03) << k;
    }
    // Only the chosen chromosome when one is given.
    const std::vector<HmmCall> third = Call(markers, sample, {}, 3);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].span.chr, 3);
    EXPECT_TRUE(Call(markers, sample, {}, 23).empty());  // the caller's -chrid 23 calls none
}

TEST(LikelihoodCaller, MakesNoCallOnACleanNoisyMissingOrShortGenome) {
    const HmmMarkers markers = SmallGenome(kCounts);
    EXPECT_TRUE(Call(markers, SmallSample(markers, 2)).empty());
    // Above the quality gate's robust SD.
    EXPECT_TRUE(Call(markers, SmallSample(markers, 3, 0.8f)).empty());
    SmallSample missing(markers, 4);
    for (float& v : missing.lrr) v = -1000.0f;
    EXPECT_TRUE(Call(markers, missing).empty());
    for (float& v : missing.lrr) v = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Call(markers, missing).empty());
    const HmmMarkers tiny = SmallGenome({2, 1});
    SmallSample deleted(tiny, 5);
    deleted.plant(tiny, 1, 0, 1, 0);
    EXPECT_TRUE(Call(tiny, deleted).empty());
}

// Other calls are weighed only where the path has no segment of their direction, and are
// kept only when the data support them.
TEST(LikelihoodCaller, WeighsOtherCallsOnlyAwayFromSegmentsOfTheirDirection) {
    const HmmMarkers markers = SmallGenome(kCounts);
    SmallSample sample(markers, 6);
    sample.plant(markers, 1, 1000, 1005, 1);
    const std::vector<HmmCall> alone = Call(markers, sample);
    ASSERT_EQ(alone.size(), 1u);
    const std::vector<MarkerSpan> others = {
        {1, 990, 1015, kDeletionType},      // overlaps the deletion segment: not weighed
        {1, 1000, 1005, kDuplicationType},  // weighed as a gain: far too weak
        {1, 100, 120, kDeletionType},       // no deletion there
        {2, 0, 1, kDeletionType},           // fewer than 3 markers
        {3, 1400, 1600, kDeletionType},     // beyond the chromosome's markers
    };
    const std::vector<HmmCall> with = Call(markers, sample, others);
    ASSERT_EQ(with.size(), 1u);
    EXPECT_EQ(with[0].span.first, alone[0].span.first);
    EXPECT_EQ(with[0].span.last, alone[0].span.last);
    EXPECT_EQ(with[0].llr, alone[0].llr);
}

// Two markers without copies make no segment, but other calls over them do; of two such
// overlapping calls the stronger one stays.
TEST(LikelihoodCaller, KeepsTheStrongerOfOverlappingCalls) {
    const HmmMarkers markers = SmallGenome(kCounts);
    SmallSample sample(markers, 7);
    sample.plant(markers, 1, 2000, 2001, 0);
    const MarkerSpan left{1, 1999, 2001, kDeletionType}, right{1, 2000, 2002, kDeletionType};
    const std::vector<HmmCall> a = Call(markers, sample, {left});
    const std::vector<HmmCall> b = Call(markers, sample, {right});
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].span.type, kHomozygousDeletionType);
    ASSERT_NE(a[0].llr, b[0].llr);
    const std::vector<HmmCall> both = Call(markers, sample, {left, right});
    ASSERT_EQ(both.size(), 1u);
    const HmmCall& stronger = a[0].llr > b[0].llr ? a[0] : b[0];
    EXPECT_EQ(both[0].span.first, stronger.span.first);
    EXPECT_EQ(both[0].llr, stronger.llr);
}

// The calibration's view: segments of at least the floor, by direction, over the sample's
// markers with LRR.
TEST(NullGenomeLikelihoods, ReportsStrongSegmentsByDirection) {
    const HmmMarkers markers = SmallGenome(kCounts);
    SmallSample sample(markers, 8);
    sample.plant(markers, 1, 1000, 1009, 1);
    sample.plant(markers, 3, 200, 219, 3);
    sample.lrr[10] = -1000.0f;
    const NullGenomeSegments segments = NullGenomeLikelihoods(
        LikelihoodReference(markers, kCalibrationEntryScale), sample.lrr.data(), sample.baf.data());
    EXPECT_EQ(segments.markers, 4501);
    ASSERT_EQ(segments.deletion.size(), 1u);
    ASSERT_EQ(segments.duplication.size(), 1u);
    EXPECT_GT(segments.deletion[0], 20.0);
    EXPECT_GT(segments.duplication[0], 20.0);
}

}  // namespace
}  // namespace arraycnv
