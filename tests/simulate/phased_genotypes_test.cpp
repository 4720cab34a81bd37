#include "simulate/phased_genotypes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/marker_map.h"
#include "model/sample_signal.h"
#include "simulate/mosaic_events.h"

namespace arraycnv {
namespace {

int FirstAllele(std::int8_t code) { return (code - kPhasedGenotype) >> 1; }
int SecondAllele(std::int8_t code) { return (code - kPhasedGenotype) & 1; }

class PhasedGenotypesTest : public ::testing::Test {
protected:
    MarkerMap map_ = SynthesizeMarkerMap(20000, 5);
    std::vector<int> starts_ = ChromosomeStarts(map_);

    // A sample of chromosome 3 holding one loss at f = 0.6 over its whole length, phased at
    // switchRate per Mb: its genotype codes, BAF and the event.
    void Simulate(double switchRate, std::vector<std::int8_t>& codes, std::vector<float>& baf) {
        Rng founders(1);
        const HaplotypeMosaic mosaic(map_, MosaicSettings{}, founders);
        SampleSettings signal;
        signal.bafOutlierFraction = 0.0;
        std::vector<float> lrr;
        Rng rng(5);
        SimulateSampleSignals(map_, mosaic, {}, signal, rng, lrr, baf, &codes);
        event_ = {3, 0, starts_[4] - starts_[3] - 1, MosaicChange::Loss, 0.6};
        std::vector<MosaicEventAlleles> alleles;
        Rng eventRng(6);
        ApplyMosaicEvents(map_, mosaic, {event_}, signal, eventRng, lrr, baf, &alleles);
        Rng phasing(7);
        PhasingSettings settings{true, switchRate};
        PhaseGenotypes(map_, {event_}, alleles, settings, phasing, codes);
    }
    PlantedMosaic event_;
};

TEST_F(PhasedGenotypesTest, TheEventsBafShiftFollowsThePhaseUntilASwitchError) {
    for (const double rate : {0.0, 0.5}) {
        SCOPED_TRACE(rate);
        std::vector<std::int8_t> codes;
        std::vector<float> baf;
        Simulate(rate, codes, baf);
        // The signed shift (BAF - 1/2) x (+1 for 0|1, -1 for 1|0) of the event's heterozygous
        // markers keeps one sign between switch errors: count its changes along the event.
        int hets = 0, changes = 0, previous = 0;
        for (int g = starts_[3]; g < starts_[4]; ++g) {
            const std::int8_t code = codes[static_cast<std::size_t>(g)];
            ASSERT_GE(code, kPhasedGenotype);
            if (FirstAllele(code) == SecondAllele(code)) continue;
            ++hets;
            const int sign =
                ((baf[static_cast<std::size_t>(g)] > 0.5f) == (SecondAllele(code) == 1)) ? 1 : -1;
            if (previous != 0 && sign != previous) ++changes;
            previous = sign;
        }
        const double megabases = (map_.pos[starts_[4] - 1] - map_.pos[starts_[3]]) / 1e6;
        ASSERT_GT(hets, 300);
        // A loss at f = 0.6 moves BAF by 0.21, past any noise: each change is a switch error.
        if (rate == 0.0)
            EXPECT_EQ(changes, 0);
        else
            EXPECT_NEAR(changes, rate * megabases, 4.0 * std::sqrt(rate * megabases));
        // Outside the event homozygous calls are n|n and heterozygous ones either way.
        int bFirst = 0, otherHets = 0;
        for (int g = starts_[1]; g < starts_[2]; ++g) {
            const std::int8_t code = codes[static_cast<std::size_t>(g)];
            if (FirstAllele(code) == SecondAllele(code)) continue;
            ++otherHets;
            bFirst += FirstAllele(code);
        }
        EXPECT_NEAR(bFirst, otherHets / 2.0, 4.0 * std::sqrt(otherHets / 4.0));
    }
}

}  // namespace
}  // namespace arraycnv
