#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "mosaic/mosaic_caller.h"
#include "mosaic/phased_segmentation.h"

namespace arraycnv {
namespace {

// One chromosome of 40,000 markers 5 kb apart (200 Mb), GRCh37's centromere of chromosome 1,
// population frequency 0.5.
constexpr int kMarkers = 40000;

MosaicMarkers OneChromosome() {
    MosaicMarkers m;
    m.chromosomes = {{"1", 0, kMarkers, CentromerePosition(GenomeBuild::GRCh37, "1")}};
    for (int i = 0; i < kMarkers; ++i) {
        m.position.push_back((i + 1) * 5000);
        m.frequency.push_back(0.5f);
    }
    return m;
}

// A sample with array-like noise (het BAF sd 0.035, hom 0.016, LRR sd 0.18) and phased
// genotypes; an event of type at f on markers [first, last] moves the BAF of heterozygous
// markers towards the B allele of one haplotype, and its LRR. From marker switchAt on the
// phasing has the haplotypes swapped (a switch error).
struct PhasedSample {
    std::vector<float> lrr, baf;
    std::vector<std::int8_t> phase;
};

PhasedSample Simulate(MosaicType type, double f, int first, int last, int switchAt, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> allele(0, 1);
    PhasedSample s;
    for (int g = 0; g < kMarkers; ++g) {
        const int a = allele(rng), b = allele(rng);  // the first and second haplotype's
        const bool inside = g >= first && g <= last;
        const double d = inside ? DeviationOfEvent(type, f) : 0.0;
        // The event acts on the first haplotype: BAF towards its allele.
        const double centre = a == b ? a : 0.5 + (a == 1 ? d : -d);
        const double sd = a == b ? 0.016 : 0.035;
        s.baf.push_back(static_cast<float>(std::clamp(centre + sd * unit(rng), 0.0, 1.0)));
        s.lrr.push_back(
            static_cast<float>((inside ? LrrShiftOfEvent(type, f, 0.66) : 0.0) + 0.18 * unit(rng)));
        const int written = g >= switchAt ? -1 : 1;
        s.phase.push_back(static_cast<std::int8_t>(a == b ? 0 : (b == 1 ? written : -written)));
    }
    return s;
}

TEST(PhasedMosaicEvents, FindEventsTooWeakForTheFoldedDeviationAcrossASwitchError) {
    struct Case {
        MosaicType type;
        double f;
        int switchAt;
    };
    const Case cases[] = {
        {MosaicType::Loss, 0.07, kMarkers},  // no switch error
        {MosaicType::Gain, 0.07, kMarkers},
        {MosaicType::Loss, 0.07, 5500},  // one inside the event
        {MosaicType::CnLoh, 0.04, 5500},
    };
    const MosaicMarkers markers = OneChromosome();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MosaicTypeName(c.type)) + " " + std::to_string(c.f));
        const PhasedSample s = Simulate(c.type, c.f, 5000, 5999, c.switchAt, 7);  // 5 Mb
        EXPECT_TRUE(CallMosaicEvents(markers, s.lrr.data(), s.baf.data(), {}).empty());
        const std::vector<MosaicEvent> events = CallMosaicEvents(markers, s.lrr.data(),
                                                                 s.baf.data(), s.phase.data(), {});
        ASSERT_EQ(events.size(), 1u);
        const MosaicEvent& e = events[0];
        const double covered = std::min(e.end, 6000 * 5000) - std::max(e.start, 5001 * 5000);
        EXPECT_GE(covered / (5000.0 * 999), 0.8);
        EXPECT_EQ(e.arm, "p");
        EXPECT_NEAR(e.bdev, DeviationOfEvent(c.type, c.f), 0.004);
        EXPECT_GE(e.lod, 6.5);
    }
}

TEST(PhasedMosaicEvents, NoneInANormalSampleAndNoPhaseIsTheUnphasedCall) {
    const MosaicMarkers markers = OneChromosome();
    for (unsigned seed : {1u, 2u, 3u}) {
        const PhasedSample s = Simulate(MosaicType::Loss, 0.0, 0, -1, kMarkers / 2, seed);
        EXPECT_TRUE(
            CallMosaicEvents(markers, s.lrr.data(), s.baf.data(), s.phase.data(), {}).empty());
    }
    // A strong event the folded deviation finds is its event alone, and without any phase
    // the call is the unphased one, field for field.
    PhasedSample s = Simulate(MosaicType::Loss, 0.3, 5000, 5999, kMarkers, 4);
    const std::vector<MosaicEvent> folded = CallMosaicEvents(markers, s.lrr.data(), s.baf.data(),
                                                             {});
    ASSERT_EQ(folded.size(), 1u);
    for (const bool phased : {true, false}) {
        if (!phased) std::fill(s.phase.begin(), s.phase.end(), 0);
        const std::vector<MosaicEvent> events = CallMosaicEvents(markers, s.lrr.data(),
                                                                 s.baf.data(), s.phase.data(), {});
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].start, folded[0].start);
        EXPECT_EQ(events[0].end, folded[0].end);
        EXPECT_EQ(events[0].lod, folded[0].lod);
        EXPECT_EQ(events[0].cellFraction, folded[0].cellFraction);
    }
}

TEST(PhasedSegmentation, ASwitchErrorTurnsTheHaplotypeInsideOneRun) {
    // Signed deviations: 0.02 on markers 1000-1599, turned to -0.02 from 1300 on.
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0.0, 0.035);
    std::vector<float> y;
    for (int t = 0; t < 3000; ++t) {
        const double mean = t < 1000 || t >= 1600 ? 0.0 : (t < 1300 ? 0.02 : -0.02);
        y.push_back(static_cast<float>(mean + noise(rng)));
    }
    const PhasedDeviationModel model(NormalBafNoise(0.035, 0.016));
    std::vector<std::uint8_t> backtrack;
    const std::vector<std::int8_t> sign = SegmentPhasedDeviation(
        model, y.data(), static_cast<int>(y.size()), PhasedPenalties{}, backtrack);
    const std::vector<DeviationRun> runs = PhasedRuns(sign);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].first, 1000, 40);
    EXPECT_NEAR(runs[0].last, 1599, 40);
    EXPECT_EQ(sign[1150], 1);
    EXPECT_EQ(sign[1450], -1);
}

}  // namespace
}  // namespace arraycnv
