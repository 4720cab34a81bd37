#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "normalise/sex_inference.h"

namespace arraycnv {
namespace {

// 200 X markers (every fourth at a frequency outside [0.1, 0.9]) and flat autosomes at 0.05.
struct Sample {
    SexCheckMarkers markers;
    ExtraSignals x;
    Vector<float> autosomes = Vector<float>(1000, 0.05f);

    // Markers with a value: the first `het` informative ones at BAF 0.5, the rest at 0 or 1;
    // every LRR at lrr.
    Sample(int het, float lrr, int withValues = 200) {
        for (int i = 0; i < 200; ++i) {
            markers.at.push_back(i);
            markers.informative.push_back(i % 4 != 3);
        }
        const float missing = std::numeric_limits<float>::quiet_NaN();
        int hets = 0;
        for (int i = 0; i < 200; ++i) {
            const bool valued = i < withValues;
            const bool h = valued && markers.informative[i] && hets < het;
            hets += h;
            x.lrr.push_back(valued ? lrr : missing);
            x.baf.push_back(!valued ? missing : h ? 0.5f : static_cast<float>(i % 2));
        }
    }
};

TEST(InferSex, BothFiguresMustAgree) {
    const struct {
        int het;         // of 150 informative markers
        float lrr;       // X LRR; the autosomes' median is 0.05
        int withValues;  // markers with a value
        char sex;
    } cases[] = {
        {60, 0.05f, 200, 'F'},   // share 0.4, shift 0
        {1, -0.45f, 200, 'M'},   // share 0.007, shift -0.5
        {60, -0.45f, 200, 'U'},  // heterozygous at one-copy LRR: the figures disagree
        {1, 0.05f, 200, 'U'},    // no heterozygous BAF at two-copy LRR
        {15, -0.45f, 200, 'U'},  // share 0.1, between the limits
        {7, -0.06f, 200, 'M'},   // share 0.047 just below 0.05, shift -0.11 just below -0.1
        {24, -0.04f, 200, 'F'},  // share 0.16, shift -0.09
        {1, -0.45f, 29, 'U'},    // too few markers
    };
    for (const auto& c : cases) {
        Sample s(c.het, c.lrr, c.withValues);
        const SexFigures f = InferSex(s.markers, s.x, s.autosomes);
        EXPECT_EQ(f.sex, c.sex) << c.het << " " << c.lrr << " " << c.withValues;
        if (c.withValues == 200) {
            EXPECT_NEAR(f.hetShare, c.het / 150.0, 1e-12);
            EXPECT_NEAR(f.lrrShift, c.lrr - 0.05f, 1e-6);
        }
    }
}

TEST(InferSex, AMalesLostXMarkersDoNotCountAsHeterozygous) {
    Sample s(1, -0.45f);
    // 80 markers at the no-copy level whose BAF is noise, 40 of them mid-range.
    for (int i = 0; i < 80; ++i) {
        s.x.lrr[i] = -3.5f;
        s.x.baf[i] = i % 2 ? 0.5f : 0.9f;
    }
    const SexFigures f = InferSex(s.markers, s.x, s.autosomes);
    EXPECT_EQ(f.sex, 'M');
    EXPECT_LT(f.hetShare, 0.02);
}

TEST(InferSex, MissingAutosomeValuesAndPseudoautosomalMarkersAreLeftOut) {
    Sample s(1, -0.45f);
    for (int g = 0; g < 600; ++g) s.autosomes[g] = -1000.0f;  // missing, as the readers mark it
    EXPECT_NEAR(InferSex(s.markers, s.x, s.autosomes).lrrShift, -0.5, 1e-6);

    SexChromosomeMarkers map;
    const int positions[] = {60000, 60001, 2699520, 2699521, 154931044, 155260561};
    for (int i = 0; i < 6; ++i) {
        map.name.push_back("m" + std::to_string(i));
        map.chr.push_back('X');
        map.pos.push_back(positions[i]);
        map.pfb.push_back(i == 0 ? 0.95 : 0.5);
    }
    map.name.push_back("y");
    map.chr.push_back('Y');
    map.pos.push_back(3000000);
    map.pfb.push_back(0.5);
    const SexCheckMarkers check = SexCheckMarkersOf(map, kDefaultPseudoautosomalRanges);
    EXPECT_EQ(check.at, (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(check.informative, (std::vector<char>{0, 1, 1}));
}

}  // namespace
}  // namespace arraycnv
