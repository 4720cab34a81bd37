/*
 * Checks how a BAF deviation and an LRR shift become an event type and cell fraction, how runs of
 * markers are chosen by their summed gain, and how centromeres are looked up by build and label.
 * The first test is a round trip: DeviationOfEvent and LrrShiftOfEvent turn a known event into
 * measurements, and FitEventType must give the event back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mosaic/centromeres.h"
#include "mosaic/deviation_segmentation.h"
#include "mosaic/event_type.h"

namespace arraycnv {
namespace {

TEST(EventType, FitRecoversTypeAndFractionFromBafAndLrrTogether) {
    struct Case {
        MosaicType type;
        double f;
    };
    for (const Case c : {Case{MosaicType::Loss, 0.15}, Case{MosaicType::Loss, 0.6},
                         Case{MosaicType::Gain, 0.2}, Case{MosaicType::Gain, 0.7},
                         Case{MosaicType::CnLoh, 0.1}, Case{MosaicType::CnLoh, 0.5}}) {
        const double bdev = DeviationOfEvent(c.type, c.f);
        const double lrr = LrrShiftOfEvent(c.type, c.f, 0.66);
        const EventFit fit = FitEventType(bdev, 0.002, lrr, 0.02, 0.66);
        EXPECT_EQ(fit.type, c.type) << MosaicTypeName(c.type) << " " << c.f;
        EXPECT_NEAR(fit.cellFraction, c.f, 0.006) << MosaicTypeName(c.type) << " " << c.f;
    }
    // The same deviation is a loss, a gain or a CN-LOH by its LRR alone.
    EXPECT_EQ(FitEventType(0.1, 0.002, -0.2, 0.02, 0.66).type, MosaicType::Loss);
    EXPECT_EQ(FitEventType(0.1, 0.002, 0.17, 0.02, 0.66).type, MosaicType::Gain);
    EXPECT_EQ(FitEventType(0.1, 0.002, 0.0, 0.02, 0.66).type, MosaicType::CnLoh);
}

TEST(EventType, NoisyLrrLeavesTheTypeOpenAndFullLohOfTwoCopiesIsGermline) {
    // The LRR shift of -0.02 is a fifth of its uncertainty of 0.1, too little to tell a loss from
    // a gain or a CN-LOH.
    EXPECT_EQ(FitEventType(0.03, 0.005, -0.02, 0.1, 0.66).type, MosaicType::Undetermined);
    const EventFit roh = FitEventType(0.5, 0.002, 0.0, 0.02, 0.66);
    EXPECT_EQ(roh.type, MosaicType::Roh);
    EXPECT_DOUBLE_EQ(roh.cellFraction, 1.0);
    // The same full deviation with an LRR of 0.66 * log2(1/2) = -0.66 means one copy gone from
    // every cell, so it is a loss and not homozygosity of two copies.
    EXPECT_EQ(FitEventType(0.5, 0.002, -0.66, 0.02, 0.66).type, MosaicType::Loss);
}

TEST(BestGainRuns, KeepsStretchesWorthMoreThanTheirEntry) {
    struct Case {
        std::vector<double> gain;
        std::vector<std::pair<int, int>> runs;
    };
    // Runs are inclusive index pairs, and each must sum to more than the entry of 5. Joining
    // across the -1 gives 7, where either side alone has just 4. Joining across the -9 gives 3,
    // while each side has 6 and pays its own entry. For the empty vector data() may be null, so
    // the size of 0 must prevent a read.
    const Case cases[] = {
        {{}, {}},
        {{-1, -1, -1}, {}},
        {{3, 3, 3}, {{0, 2}}},  // touches both ends
        {{-1, 2, 2, 2, -1}, {{1, 3}}},
        {{2, 2, -1, 2, 2}, {{0, 4}}},          // a dip cheaper than a second entry
        {{3, 3, -9, 3, 3}, {{0, 1}, {3, 4}}},  // a dip dearer than one
        {{1, 1, 1, 1, 1}, {}},                 // 5 is not above the entry of 5
        {{2, 2, 2}, {{0, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const DeviationRun& r :
             BestGainRuns(c.gain.data(), static_cast<int>(c.gain.size()), 5.0))
            got.emplace_back(r.first, r.last);
        EXPECT_EQ(got, c.runs);
    }
}

TEST(Centromeres, BuildsAndLabels) {
    EXPECT_EQ(ParseGenomeBuild("grch38"), GenomeBuild::GRCh38);
    EXPECT_EQ(ParseGenomeBuild("hg19"), GenomeBuild::GRCh37);
    EXPECT_FALSE(ParseGenomeBuild("GRCh36").has_value());
    EXPECT_EQ(CentromerePosition(GenomeBuild::GRCh37, "1"), 125000000);
    EXPECT_EQ(CentromerePosition(GenomeBuild::GRCh38, "chr1"), 123400000);
    EXPECT_EQ(CentromerePosition(GenomeBuild::GRCh37, "chrX"), 60600000);
    // The result 0 means no centromere is known, so a label that merely starts like a chromosome,
    // such as "1a", must not match one.
    for (const char* other : {"23", "0", "MT", "chr", "1a", ""})
        EXPECT_EQ(CentromerePosition(GenomeBuild::GRCh37, other), 0) << other;
}

}  // namespace
}  // namespace arraycnv
