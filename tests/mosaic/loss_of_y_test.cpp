#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "mosaic/loss_of_y.h"

namespace arraycnv {
namespace {

// A man's 400 X markers (the first 40 pseudo-autosomal) and yMarkers Y markers, single
// copies at the array's one-copy level -0.4, Y lost in a share f of cells.
void Man(double f, int yMarkers, SexChromosomeMarkers& markers, std::vector<float>& lrr) {
    std::mt19937 rng(4);
    std::normal_distribution<double> noise(0.0, 0.2);
    markers = {};
    lrr.clear();
    for (int i = 0; i < 400 + yMarkers; ++i) {
        const bool y = i >= 400;
        markers.name.push_back("rs" + std::to_string(i));
        markers.chr.push_back(y ? 'Y' : 'X');
        markers.pos.push_back(y ? 3000000 + 10000 * i : 1000000 + 100000 * i);
        markers.pfb.push_back(0.5);
        // The pseudo-autosomal X markers have two copies.
        const double level = !y && i < 40 ? 0.0 : -0.4 + (y ? 0.66 * std::log2(1.0 - f) : 0.0);
        lrr.push_back(static_cast<float>(level + noise(rng)));
    }
}

TEST(LossOfY, CellFractionFromYAgainstXOutsideThePseudoautosomalRanges) {
    const std::vector<PositionRange> par = {{1, 4500000}};
    SexChromosomeMarkers markers;
    std::vector<float> lrr;
    struct Case {
        double f;
        int yMarkers;
        bool called;
    };
    for (const Case c : {Case{0.0, 200, false}, Case{0.3, 200, true}, Case{0.8, 200, true},
                         Case{0.02, 200, false}, Case{0.5, 10, false}}) {
        Man(c.f, c.yMarkers, markers, lrr);
        const auto event = CallLossOfY(markers, par, lrr, {});
        ASSERT_EQ(event.has_value(), c.called) << c.f << " " << c.yMarkers;
        if (!event) continue;
        EXPECT_EQ(event->chr, "Y");
        EXPECT_EQ(event->type, MosaicType::Loss);
        EXPECT_NEAR(event->cellFraction, c.f, 0.05);
        EXPECT_EQ(event->start, markers.pos[400]);
        EXPECT_EQ(event->end, markers.pos.back());
    }
    // A missing Y marker (the store's missing value) is not read.
    Man(0.3, 200, markers, lrr);
    for (int i = 400; i < 600; i += 2) lrr[static_cast<std::size_t>(i)] = -1000.0f;
    ASSERT_TRUE(CallLossOfY(markers, par, lrr, {}).has_value());
    EXPECT_EQ(CallLossOfY(markers, par, lrr, {})->markers, 100);
}

}  // namespace
}  // namespace arraycnv
