/*
 * Runs CallMosaicEvents on simulated samples and checks the extent, type, arm and cell fraction of
 * what it finds, and that normal samples and stretches that should not count give nothing.
 * TwoChromosomes supplies the marker layout and Simulate fills LRR and BAF for the same
 * genome-wide indices, so the two must agree on marker order, count and the places of the probes.
 * Two tests then overwrite parts of the arrays to add a homozygous deletion or missing values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "mosaic/mosaic_caller.h"

namespace arraycnv {
namespace {

// Two chromosomes of 20,000 markers 10 kb apart (200 Mb); chromosome 1 has GRCh37's
// centromere at 125 Mb. Every tenth marker is a copy-number probe (no frequency).
constexpr int kMarkers = 20000;
constexpr int kSpacing = 10000;

MosaicMarkers TwoChromosomes(bool frequencies = true) {
    MosaicMarkers m;
    // Each entry holds the label, the first genome-wide index, the marker count and the
    // centromere, where 0 means unknown and leads to the arm "NA".
    m.chromosomes = {{"1", 0, kMarkers, CentromerePosition(GenomeBuild::GRCh37, "1")},
                     {"7", kMarkers, kMarkers, 0}};
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kMarkers; ++i) {
            // Index i lies at (i + 1) * 10 kb, so marker 12499 sits on the centromere at 125 Mb,
            // and the event from 11000 to 13999 has markers on both arms.
            m.position.push_back((i + 1) * kSpacing);
            m.frequency.push_back(frequencies && i % 10 != 0 ? 0.5f : -1.0f);
        }
    return m;
}

// Both ends are inclusive and indices run on across chromosomes: 25000 is marker 5000 of
// chromosome 7.
struct Planted {
    MosaicType type;
    double f;
    int first, last;  // genome-wide marker indices
};

// A sample with array-like noise (het BAF sd 0.035, hom 0.016, LRR sd 0.18) and the planted
// events: het BAF moved by the event's deviation to a random side, LRR by 0.66 log2(copies/2).
void Simulate(const std::vector<Planted>& events, unsigned seed, std::vector<float>& lrr,
              std::vector<float>& baf) {
    // The engine's sequence is fixed by the standard but the distributions' algorithms are not, so
    // another standard library may give other samples for the same seed.
    std::mt19937 rng(seed);
    std::normal_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> allele(0, 1);
    lrr.assign(2 * kMarkers, 0.0f);
    baf.assign(2 * kMarkers, 0.0f);
    for (int g = 0; g < 2 * kMarkers; ++g) {
        // Two fair draws give B counts 0, 1 and 2 with chances 1/4, 1/2 and 1/4, in keeping with
        // the map's frequency of 0.5.
        const int b = allele(rng) + allele(rng);
        double centre = b / 2.0, shift = 0.0;
        for (const Planted& e : events) {
            if (g < e.first || g > e.last) continue;
            const double d = DeviationOfEvent(e.type, e.f);
            // The side is drawn anew for each marker, so the mean BAF of an event stays near 0.5
            // and the event shows as two bands at 0.5 - d and 0.5 + d. With overlapping events
            // deviations would add up while the last shift would win; the tests plant at most one.
            if (b == 1) centre += allele(rng) ? d : -d;
            shift = LrrShiftOfEvent(e.type, e.f, 0.66);
        }
        const double sd = b == 1 ? 0.035 : 0.016;
        baf[static_cast<std::size_t>(g)] = static_cast<float>(
            std::clamp(centre + sd * unit(rng), 0.0, 1.0));
        lrr[static_cast<std::size_t>(g)] = static_cast<float>(shift + 0.18 * unit(rng));
        // This matches i % 10 in TwoChromosomes because kMarkers is a multiple of 10. Overwriting
        // after the draws leaves the random sequence of later markers unchanged.
        if (g % 10 == 0) baf[static_cast<std::size_t>(g)] = 0.0f;  // copy-number probe
    }
}

TEST(MosaicCaller, FindsNothingInANormalSample) {
    const MosaicMarkers markers = TwoChromosomes();
    std::vector<float> lrr, baf;
    for (unsigned seed : {1u, 2u, 3u}) {
        Simulate({}, seed, lrr, baf);
        EXPECT_TRUE(CallMosaicEvents(markers, lrr.data(), baf.data(), {}).empty()) << seed;
    }
}

TEST(MosaicCaller, CallsEachPlantedEventWithItsTypeArmAndCellFraction) {
    struct Case {
        Planted event;
        MosaicType called;
        const char* arm;
    };
    const Case cases[] = {
        {{MosaicType::Loss, 0.3, 1000, 1499}, MosaicType::Loss, "p"},          // 5 Mb
        {{MosaicType::Gain, 0.4, 15000, 15999}, MosaicType::Gain, "q"},        // 10 Mb
        {{MosaicType::CnLoh, 0.2, 3000, 3299}, MosaicType::CnLoh, "p"},        // 3 Mb
        {{MosaicType::CnLoh, 0.5, 11000, 13999}, MosaicType::CnLoh, "whole"},  // across 125 Mb
        {{MosaicType::CnLoh, 1.0, 5000, 5799}, MosaicType::Roh, "p"},          // 8 Mb, germline
        {{MosaicType::Loss, 0.3, 25000, 25499}, MosaicType::Loss, "NA"},  // no centromere known
    };
    const MosaicMarkers markers = TwoChromosomes();
    std::vector<float> lrr, baf;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MosaicTypeName(c.event.type)) + " at " +
                     std::to_string(c.event.first));
        Simulate({c.event}, 11, lrr, baf);
        const std::vector<MosaicEvent> events = CallMosaicEvents(markers, lrr.data(), baf.data(),
                                                                 {});
        // An event split into pieces fails here, before events[0] is read.
        ASSERT_EQ(events.size(), 1u);
        const MosaicEvent& e = events[0];
        const int start = markers.position[static_cast<std::size_t>(c.event.first)];
        const int end = markers.position[static_cast<std::size_t>(c.event.last)];
        // The overlap in base pairs turns negative when the two ranges are disjoint, which fails
        // the check too. For markers 1000 to 1499, 4.99 Mb long, at most 0.499 Mb may be missed.
        const double covered = std::min(end, e.end) - std::max(start, e.start);
        EXPECT_GE(covered / (end - start), 0.9);
        EXPECT_EQ(e.type, c.called);
        EXPECT_EQ(e.arm, c.arm);
        EXPECT_NEAR(e.cellFraction, c.event.f, 0.05);
        EXPECT_EQ(e.chr, c.event.first < kMarkers ? "1" : "7");
    }
}

TEST(MosaicCaller, LeavesOutShortGermlineStretchesAndHomozygousDeletions) {
    const MosaicMarkers markers = TwoChromosomes();
    std::vector<float> lrr, baf;
    // A 2 Mb run of homozygosity, common in everyone, is no event.
    Simulate({{MosaicType::CnLoh, 1.0, 2000, 2199}}, 5, lrr, baf);
    EXPECT_TRUE(CallMosaicEvents(markers, lrr.data(), baf.data(), {}).empty());
    // A 1.5 Mb homozygous deletion: BAF noise only, LRR far below one copy.
    for (int g = 4000; g < 4150; ++g) {
        lrr[static_cast<std::size_t>(g)] = -2.0f;
        // Since 37 and 100 share no factor, g * 37 % 100 takes each value from 0 to 99 once in 100
        // markers, which spreads BAF evenly without a generator. The homozygous run at 2000 is
        // still in the arrays for the second check.
        baf[static_cast<std::size_t>(g)] = static_cast<float>((g * 37 % 100) / 100.0);
    }
    EXPECT_TRUE(CallMosaicEvents(markers, lrr.data(), baf.data(), {}).empty());
}

TEST(MosaicCaller, SkipsMissingValuesAndReadsTheBandWithoutFrequencies) {
    std::vector<float> lrr, baf;
    Simulate({{MosaicType::CnLoh, 0.4, 6000, 6599}}, 8, lrr, baf);
    // In each step of seven, one marker loses both values and another, three further on, just its
    // BAF. The last step starts at 6595, so g + 3 stays inside the event.
    for (int g = 6000; g < 6600; g += 7) {
        lrr[static_cast<std::size_t>(g)] = -1000.0f;  // the store's missing LRR, BAF 0
        baf[static_cast<std::size_t>(g)] = 0.0f;
        baf[static_cast<std::size_t>(g + 3)] = NAN;
    }
    for (const bool frequencies : {true, false}) {
        // The signals stay the same in both rounds. Without frequencies the probes also have -1
        // like the SNPs, so their BAF of 0 must not upset the call.
        const MosaicMarkers markers = TwoChromosomes(frequencies);
        const std::vector<MosaicEvent> events = CallMosaicEvents(markers, lrr.data(), baf.data(),
                                                                 {});
        ASSERT_EQ(events.size(), 1u) << frequencies;
        EXPECT_EQ(events[0].type, MosaicType::CnLoh);
        EXPECT_NEAR(events[0].cellFraction, 0.4, 0.05);
    }
}

}  // namespace
}  // namespace arraycnv
