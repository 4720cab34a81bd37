#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "hmm/hmm_fixture.h"
#include "hmm/sample_noise.h"
#include "hmm/sex_chromosome_caller.h"
#include "store/chromosome_number.h"

namespace arraycnv {
namespace {

using testing::kTestCalibration;
using testing::SmallGenome;
using testing::SmallSample;

constexpr int kX = 3000, kY = 600;

// X markers 50 kb apart from 100 kb on (the first 52 inside the first pseudo-autosomal
// range), then Y markers ySpacing apart; every frequency 0.5.
SexChromosomeMarkers XYMarkers(int ySpacing = 50000) {
    SexChromosomeMarkers m;
    for (int i = 0; i < kX + kY; ++i) {
        const bool x = i < kX;
        m.name.push_back((x ? "x" : "y") + std::to_string(i));
        m.chr.push_back(x ? 'X' : 'Y');
        m.pos.push_back(100000 + (x ? 50000 * i : ySpacing * (i - kX)));
        m.pfb.push_back(0.5);
    }
    return m;
}

bool InFirstRange(int i) { return i < kX && 100000 + 50000 * i <= 2699520; }

// One sample's X and Y: two copies of X (at LRR level `twoCopyLevel`) in a female; in a male
// one copy outside the first range (at `oneCopyLevel`) and of Y; a female's Y at no copy.
struct XYSample {
    ExtraSignals xy;
    std::mt19937 rng{7};
    std::normal_distribution<float> noise{0.0f, 0.15f};
    std::uniform_real_distribution<float> unit{0.0f, 1.0f};

    XYSample(bool male, float oneCopyLevel = -0.66f, float twoCopyLevel = 0.0f) {
        xy.lrr.resize(kX + kY);
        xy.baf.resize(kX + kY);
        for (int i = 0; i < kX + kY; ++i) {
            const int copies = i < kX ? (male && !InFirstRange(i) ? 1 : 2) : (male ? 1 : 0);
            set(i, copies, copies == 0 ? -3.53f : (copies == 1 ? oneCopyLevel : twoCopyLevel));
        }
    }
    // Markers first..last (0-based among X and Y) at copy number cn; sameAllele: a lone X
    // or Y duplicated, whose BAF stays at 0 or 1.
    void plant(int first, int last, int cn, float level, bool sameAllele = false) {
        for (int i = first; i <= last; ++i) set(i, sameAllele ? 1 : cn, level);
    }
    void set(int i, int alleles, float level) {
        float b = unit(rng);
        if (alleles > 0) {
            int bs = 0;
            for (int k = 0; k < alleles; ++k) bs += unit(rng) < 0.5f;
            b = std::clamp(static_cast<float>(bs) / alleles + 0.03f * noise(rng) / 0.15f, 0.0f,
                           1.0f);
        }
        xy.lrr[static_cast<std::size_t>(i)] = level + noise(rng);
        xy.baf[static_cast<std::size_t>(i)] = b;
    }
};

SampleNoise AutosomeNoise() {
    static const HmmMarkers genome = SmallGenome({4000, 4000});
    static const SmallSample sample(genome, 3);
    return MeasureSampleNoise(genome, sample.lrr.data(), sample.baf.data(), 0);
}

TEST(SexChromosomeCaller, CallsEachSexAgainstItsOwnCopyNumber) {
    const SexChromosomeCaller caller(XYMarkers(), kDefaultPseudoautosomalRanges);
    ASSERT_TRUE(caller.hasX() && caller.hasY());
    const SampleNoise noise = AutosomeNoise();

    XYSample male(true);
    male.plant(1000, 1019, 0, -3.53f);          // his one X lost
    male.plant(2000, 2029, 2, 0.0f, true);      // his X duplicated: one allele twice
    male.plant(kX + 100, kX + 119, 0, -3.53f);  // Y lost
    const struct {
        int chr, first, last, copies;
    } expected[] = {
        {kChromosomeX, 1000, 1019, 0}, {kChromosomeX, 2000, 2029, 2}, {kChromosomeY, 100, 119, 0}};
    const auto calls = caller.call(male.xy, noise, 'M', 0, 3, kTestCalibration);
    ASSERT_EQ(calls.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(calls[k].chr, expected[k].chr) << k;
        EXPECT_NEAR(calls[k].first, expected[k].first, 1) << k;
        EXPECT_NEAR(calls[k].last, expected[k].last, 1) << k;
        EXPECT_EQ(calls[k].copies, expected[k].copies) << k;
        EXPECT_LE(calls[k].expected, 0.03) << k;
    }
    // Only the chromosome asked for; nothing for a sample of unknown sex.
    const auto y = caller.call(male.xy, noise, 'M', kChromosomeY, 3, kTestCalibration);
    ASSERT_EQ(y.size(), 1u);
    EXPECT_EQ(y[0].chr, kChromosomeY);
    EXPECT_TRUE(caller.call(male.xy, noise, 'U', 0, 3, kTestCalibration).empty());

    // A female's one-copy loss is copy number 1; her Y (no copy) is not called.
    XYSample female(false);
    female.plant(500, 519, 1, -0.66f);
    female.plant(1500, 1529, 3, 0.40f);
    const auto herCalls = caller.call(female.xy, noise, 'F', 0, 3, kTestCalibration);
    ASSERT_EQ(herCalls.size(), 2u);
    EXPECT_EQ(herCalls[0].copies, 1);
    EXPECT_NEAR(herCalls[0].first, 500, 1);
    EXPECT_EQ(herCalls[1].copies, 3);
    EXPECT_EQ(herCalls[1].chr, kChromosomeX);
}

TEST(SexChromosomeCaller, TakesEachStretchsOwnLevelForItsNormal) {
    const SexChromosomeCaller caller(XYMarkers(), kDefaultPseudoautosomalRanges);
    const SampleNoise noise = AutosomeNoise();
    // Real arrays put a male's X well above the one-copy level and a female's above the
    // autosomes: neither is a gain.
    EXPECT_TRUE(caller.call(XYSample(true, -0.25f).xy, noise, 'M', 0, 3, kTestCalibration).empty());
    EXPECT_TRUE(
        caller.call(XYSample(false, 0.0f, 0.25f).xy, noise, 'F', 0, 3, kTestCalibration).empty());
    XYSample male(true, -0.25f);
    male.plant(1000, 1019, 0, -3.53f);
    const auto calls = caller.call(male.xy, noise, 'M', 0, 3, kTestCalibration);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].copies, 0);
}

// Each pseudo-autosomal range splits a male's X twice: many ranges give more stretches than a
// genome has autosome slots by default, and the last stretch keeps transitions of its own.
TEST(SexChromosomeCaller, CallsTheLastOfManyStretches) {
    std::vector<PositionRange> ranges;
    for (int k = 1; k <= 15; ++k) {
        const int first = 100000 + 50000 * (150 * k);
        ranges.push_back({first, first + 50000 * 4});
    }
    const SexChromosomeCaller caller(XYMarkers(), ranges);
    XYSample male(true);
    male.plant(2900, 2919, 0, -3.53f);
    const auto calls = caller.call(male.xy, AutosomeNoise(), 'M', kChromosomeX, 3,
                                   kTestCalibration);
    const auto found = std::find_if(calls.begin(), calls.end(), [](const SexChromosomeCall& c) {
        return c.copies == 0 && std::abs(c.first - 2900) <= 1 && std::abs(c.last - 2919) <= 1;
    });
    EXPECT_NE(found, calls.end());
}

TEST(SexChromosomeCaller, FindsALongGainOnASparseY) {
    // Y probes 200 kb apart: a 60-marker gain spans 12 Mb.
    const SexChromosomeCaller caller(XYMarkers(200000), kDefaultPseudoautosomalRanges);
    XYSample male(true);
    male.plant(kX + 200, kX + 259, 2, 0.0f, true);
    const auto calls = caller.call(male.xy, AutosomeNoise(), 'M', kChromosomeY, 3,
                                   kTestCalibration);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].copies, 2);
    EXPECT_NEAR(calls[0].first, 200, 1);
    EXPECT_NEAR(calls[0].last, 259, 1);
}

}  // namespace
}  // namespace arraycnv
