#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "mosaic/event_type.h"
#include "mosaic/loss_of_x.h"

namespace arraycnv {
namespace {

constexpr int kAutosomeMarkers = 20000;
constexpr int kXMarkers = 6000;

// One marker's BAF and LRR at array-like noise (het BAF sd 0.035, hom 0.016, LRR sd 0.18),
// heterozygous markers moved by d to a random side, the LRR at level.
void Draw(std::mt19937& rng, double d, double level, float& lrr, float& baf) {
    std::normal_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> allele(0, 1);
    const int b = allele(rng) + allele(rng);
    const double centre = b / 2.0 + (b == 1 ? (allele(rng) ? d : -d) : 0.0);
    baf = static_cast<float>(std::clamp(centre + (b == 1 ? 0.035 : 0.016) * unit(rng), 0.0, 1.0));
    lrr = static_cast<float>(level + 0.18 * unit(rng));
}

// A woman's autosomes (one chromosome, 10 kb apart) and X (25 kb apart from 2.8 Mb), her X's
// LRR 0.2 above her autosomes' as an array's clusters may put it; an event of type in a share
// f of her cells on X markers [first, last].
struct Woman {
    MosaicMarkers autosomes, x;
    std::vector<float> lrr, baf, xLrr, xBaf;

    Woman(MosaicType type, double f, int first, int last) {
        std::mt19937 rng(11);
        autosomes.chromosomes = {{"1", 0, kAutosomeMarkers, 0}};
        for (int i = 0; i < kAutosomeMarkers; ++i) {
            autosomes.position.push_back((i + 1) * 10000);
            autosomes.frequency.push_back(0.5f);
            lrr.push_back(0.0f);
            baf.push_back(0.0f);
            Draw(rng, 0.0, 0.0, lrr.back(), baf.back());
        }
        SexChromosomeMarkers sex;
        for (int i = 0; i < kXMarkers; ++i) {
            sex.name.push_back("x" + std::to_string(i));
            sex.chr.push_back('X');
            sex.pos.push_back(2800000 + 25000 * i);
            sex.pfb.push_back(0.5);
            const bool inside = i >= first && i <= last;
            const double d = inside ? DeviationOfEvent(type, f) : 0.0;
            const double shift = inside ? LrrShiftOfEvent(type, f, 0.66) : 0.0;
            xLrr.push_back(0.0f);
            xBaf.push_back(0.0f);
            Draw(rng, d, 0.2 + shift, xLrr.back(), xBaf.back());
        }
        x = MakeXMosaicMarkers(sex, "X", GenomeBuild::GRCh37);
    }
    std::vector<MosaicEvent> call() const {
        const MosaicSample sample = MeasureMosaicSample(autosomes, lrr.data(), baf.data());
        return CallWomanXEvents(sample, x, xLrr, xBaf, {});
    }
};

TEST(WomanXEvents, AWholeXLossIsOneLossAndAPartOfXIsReadAgainstTheXsOwnLevel) {
    struct Case {
        MosaicType type;
        double f;
        int first, last;
        const char* arm;  // nullptr: no event
    };
    const Case cases[] = {
        {MosaicType::Loss, 0.0, 0, -1, nullptr},
        {MosaicType::Loss, 0.15, 0, kXMarkers - 1, "whole"},
        {MosaicType::Loss, 0.4, 0, kXMarkers - 1, "whole"},
        // 20 Mb of Xq: at the autosomes' level its LRR would read 0.2 high, a gain.
        {MosaicType::CnLoh, 0.4, 4000, 4800, "q"},
        {MosaicType::Loss, 0.4, 4000, 4800, "q"},
    };
    for (const Case& c : cases) {
        const std::vector<MosaicEvent> events = Woman(c.type, c.f, c.first, c.last).call();
        if (c.arm == nullptr) {
            EXPECT_TRUE(events.empty()) << events.size();
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.f << " " << c.arm;
        EXPECT_EQ(events[0].chr, "X");
        EXPECT_EQ(events[0].arm, c.arm);
        EXPECT_EQ(events[0].type, c.type) << MosaicTypeName(events[0].type);
        EXPECT_NEAR(events[0].cellFraction, c.f, 0.05) << c.arm;
    }
}

}  // namespace
}  // namespace arraycnv
