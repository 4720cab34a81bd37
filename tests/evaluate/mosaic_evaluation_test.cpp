/*
 * Scores a small set of hand-made mosaic calls against hand-made true events and pins the
 * resulting counts. Call fills a caller's row, ScoreMosaicCalls matches the rows to the truth, and
 * the test reads back the groups by type and length, then the totals over the whole sample list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "evaluate/mosaic_evaluation.h"

namespace arraycnv {
namespace {

MosaicTableRow Call(const std::string& sample, const std::string& chr, int start, int end,
                    MosaicType type, double f) {
    MosaicTableRow row;
    row.sample = sample;
    row.event.chr = chr;
    row.event.start = start;
    row.event.end = end;
    row.event.type = type;
    row.event.cellFraction = f;
    return row;
}

TEST(MosaicEvaluation, OneCallMustCoverFourFifthsOfTheEvent) {
    const std::vector<MosaicTruthRow> truth = {
        {"a", "1", 1000001, 6000000, 1, 1000, "loss", 0.2},    // covered 85% by one call
        {"a", "2", 1000001, 6000000, 1, 1000, "loss", 0.2},    // two calls of 45% each
        {"b", "1", 10000001, 12000000, 1, 400, "cnloh", 1.0},  // found as roh
        {"b", "3", 1000001, 3000000, 1, 400, "gain", 0.3},     // called on another chromosome
    };
    // The first call shares 1750001-6000000 with its event, 4250000 of 5000000 bases. The two on
    // chromosome 2 share 2250000 each, which would make 90% if shares were added up, yet that
    // event must count as missed.
    const std::vector<MosaicTableRow> calls = {
        Call("a", "1", 1750001, 6200000, MosaicType::Loss, 0.23),
        Call("a", "2", 1000001, 3250000, MosaicType::Loss, 0.2),
        Call("a", "2", 3750001, 6000000, MosaicType::Loss, 0.2),
        Call("b", "1", 10000001, 12000000, MosaicType::Roh, 1.0),
        Call("b", "4", 1000001, 3000000, MosaicType::Gain, 0.3),  // overlaps nothing
        Call("c", "1", 1000001, 3000000, MosaicType::Gain, 0.3),  // a sample without events
    };
    const MosaicScore score = ScoreMosaicCalls(truth, calls,
                                               std::set<std::string>{"a", "b", "c", "d"});
    ASSERT_EQ(score.groups.size(), 3u);  // cnloh 2 Mb, gain 2 Mb, loss 5 Mb
    const MosaicGroupScore& loss = score.groups[2];
    EXPECT_EQ(loss.type, "loss");
    EXPECT_EQ(loss.lengthBp, 5000000);
    EXPECT_EQ(loss.events, 2);
    EXPECT_EQ(loss.found, 1);
    EXPECT_EQ(loss.typeRight, 1);
    // The error is |0.23 - 0.2| from the one loss found; the missed loss adds nothing. A group
    // with no event found gives NaN, as the gain group below shows.
    EXPECT_NEAR(loss.medianFractionError, 0.03, 1e-12);
    EXPECT_EQ(score.groups[0].found, 1);
    EXPECT_EQ(score.groups[0].typeRight, 1);
    EXPECT_EQ(score.groups[1].found, 0);
    EXPECT_TRUE(std::isnan(score.groups[1].medianFractionError));
    EXPECT_EQ(score.calls, 6);
    // The calls on chromosome 4 of b and in sample c. The two short losses of a are not false,
    // because they do overlap an event.
    EXPECT_EQ(score.falseCalls, 2);
    // Samples c and d are listed but have no truth row. d has no calls either, so it can be
    // counted from the list alone.
    EXPECT_EQ(score.eventFreeSamples, 2);
    EXPECT_EQ(score.callsInEventFreeSamples, 1);
}

}  // namespace
}  // namespace arraycnv
