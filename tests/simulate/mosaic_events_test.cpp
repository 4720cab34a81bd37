/*
 * Tests mosaic events at three levels: where they are planted, what they do to the signals, and
 * how they fit into a whole cohort. Planting works with marker indexes inside a chromosome, while
 * signals are indexed across the genome, so the tests convert by adding the chromosome's entry in
 * starts_. The cohort test compares runs with and without events to show that adding them leaves
 * the CNVs and the null sample unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/marker_map.h"
#include "simulate/cohort.h"
#include "simulate/mosaic_events.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

class MosaicEventsTest : public ::testing::Test {
protected:
    MarkerMap map_ = SynthesizeMarkerMap(20000, 5);
    // Computed from map_, so it must stay declared after it: members are initialised in
    // declaration order.
    std::vector<int> starts_ = ChromosomeStarts(map_);
};

TEST_F(MosaicEventsTest, PlacesEventsOfTheLengthApartFromEachOtherAndTheCnvs) {
    MosaicPlantingSettings settings;
    settings.events = 8;
    settings.lengthsBp = {10000000};
    settings.minGap = 5;
    const std::vector<PlantedCnv> cnvs = {{1, 10, 200, 1}, {2, 0, 300, 3}};
    Rng rng(3);
    const std::vector<PlantedMosaic> events = PlantMosaicEvents(map_, settings, cnvs, rng);
    ASSERT_EQ(events.size(), 8u);
    for (std::size_t k = 0; k < events.size(); ++k) {
        const PlantedMosaic& e = events[k];
        const int first = starts_[e.chr] + e.first, last = starts_[e.chr] + e.last;
        // Keeps last + 1 on the same chromosome, which the position lookup two checks below relies
        // on.
        ASSERT_LT(last + 1, starts_[e.chr + 1]);
        // Together these two checks say the event is as long as it can be: it spans less than 10
        // Mb, and one more marker would reach that length.
        EXPECT_LT(map_.pos[last] - map_.pos[first], 10000000);
        EXPECT_GE(map_.pos[last + 1] - map_.pos[first], 10000000);
        for (const PlantedCnv& c : cnvs) {
            if (c.chr == e.chr) {
                // Beside the CNV at 10-200, an event has to end by marker 4 or start at 206 or
                // later.
                EXPECT_TRUE(e.last + 5 < c.first || c.last + 5 < e.first);
            }
        }
        if (k > 0 && events[k - 1].chr == e.chr) {
            EXPECT_LT(events[k - 1].last + 5, e.first);
        }
    }
    settings.events = 400;  // 4,000 Mb of events do not fit a genome
    EXPECT_THROW(PlantMosaicEvents(map_, settings, cnvs, rng), InputError);
}

TEST_F(MosaicEventsTest, ShiftsLrrAndMovesHeterozygousBafByTheCellFraction) {
    Rng founders(1);
    const HaplotypeMosaic mosaic(map_, MosaicSettings{}, founders);
    SampleSettings signal;
    signal.bafOutlierFraction = 0.0;
    const int chr = 3, first = 0, last = starts_[4] - starts_[3] - 1;
    // Loss in half the cells leaves 1.5 copies on average, so the shift is 0.66 x log2(1.5 / 2),
    // about -0.27, and the allele being lost has a share of 0.5 / 1.5 = 1/3. Copy-neutral LOH in
    // 0.6 of the cells keeps two copies, so LRR stays put and the share is (1 - 0.6) / 2 = 0.2.
    for (const auto& [change, expectedShift, centre] :
         {std::tuple{MosaicChange::Loss, 0.66 * std::log2(0.75), 1.0 / 3.0},
          std::tuple{MosaicChange::CnLoh, 0.0, 0.2}}) {
        // Starting from a flat LRR of 0 makes the value read afterwards the shift itself.
        std::vector<float> lrr(map_.size(), 0.0f), baf(map_.size(), 0.5f);
        Rng rng(9);
        ApplyMosaicEvents(map_, mosaic,
                          {{chr, first, last, change, change == MosaicChange::Loss ? 0.5 : 0.6}},
                          signal, rng, lrr, baf);
        int moved = 0;
        for (int g = starts_[chr]; g <= starts_[chr] + last; ++g) {
            EXPECT_NEAR(lrr[g], expectedShift, 1e-6);
            if (IsCopyNumberProbe(map_.name[g]) || baf[g] < 0.1f || baf[g] > 0.9f) continue;
            // Either allele may be the one that loses, so BAF moves up or down; folding at one
            // half brings 0.8 onto 0.2.
            EXPECT_NEAR(std::min(baf[g], 1.0f - baf[g]), centre, 0.2);
            ++moved;
        }
        // Makes sure the loop above did not skip nearly everything as probes or homozygous
        // markers.
        EXPECT_GT(moved, 100);
        EXPECT_EQ(lrr[starts_[chr + 1]], 0.0f);  // the next chromosome is untouched
    }
}

TEST_F(MosaicEventsTest, CohortWithoutEventsWritesWhatItAlwaysWrote) {
    testing::TempDir dir;
    CohortSettings settings;
    settings.samples = 3;
    settings.nullSamples = 1;
    settings.planting.cnvs = 3;
    const CohortFiles plain = SimulateCohort(map_, settings, dir.file("plain"), nullptr);
    EXPECT_TRUE(plain.mosaicTruth.empty());
    settings.mosaicEvents.events = 2;
    const CohortFiles mosaic = SimulateCohort(map_, settings, dir.file("mosaic"), nullptr);
    // Two of the three samples carry CNVs, and two events in each make 4.
    EXPECT_EQ(ReadMosaicTruth(mosaic.mosaicTruth).size(), 4u);
    EXPECT_EQ(testing::ReadFile(plain.truth), testing::ReadFile(mosaic.truth));
    // The sample without CNVs carries no events either: its file is the same.
    EXPECT_EQ(testing::ReadFile(plain.intensityFiles[2]),
              testing::ReadFile(mosaic.intensityFiles[2]));
    EXPECT_NE(testing::ReadFile(plain.intensityFiles[0]),
              testing::ReadFile(mosaic.intensityFiles[0]));
}

}  // namespace
}  // namespace arraycnv
