#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "hmm/emissions.h"
#include "hmm/frequency_classes.h"
#include "hmm/hmm_fixture.h"
#include "hmm/sample_noise.h"

namespace arraycnv {
namespace {

// A genome whose genotyped markers share three frequencies, with BAF values at both ends of
// the range and inside, a missing BAF and a missing LRR.
struct SharedFrequencies {
    HmmMarkers markers = testing::SmallGenome({400});
    testing::SmallSample sample{markers, 5};

    SharedFrequencies() {
        for (int g = 0; g < markers.frequency.size(); ++g)
            if (markers.frequency[g] >= 0.0) markers.frequency[g] = (g % 3 + 1) * 0.25;
        sample.baf[7] = std::numeric_limits<float>::quiet_NaN();
        sample.lrr[11] = std::numeric_limits<float>::quiet_NaN();
        sample.baf[11] = std::numeric_limits<float>::quiet_NaN();
    }
};

TEST(FrequencyClasses, GivesEqualFrequenciesOneClassAndNoneToMarkersWithout) {
    const SharedFrequencies genome;
    const FrequencyClasses classes(genome.markers);
    ASSERT_EQ(classes.frequency.size(), 3u);
    for (int g = 0; g < genome.markers.frequency.size(); ++g) {
        const double p = genome.markers.frequency[g];
        if (p < 0.0) {
            EXPECT_EQ(classes.classOf[g], -1) << g;
        } else {
            ASSERT_GE(classes.classOf[g], 0) << g;
            EXPECT_EQ(classes.frequency[static_cast<std::size_t>(classes.classOf[g])], p) << g;
        }
    }
}

// What a sample keeps between markers (the BAF terms at the ends, per frequency class) must
// not show: each marker's emissions are the same doubles whether written in one pass, in
// another order of ranges, or by themselves from a fresh start.
TEST(SampleEmissions, AMarkersEmissionsDoNotDependOnWhatWasWrittenBefore) {
    const SharedFrequencies genome;
    const HmmMarkers& markers = genome.markers;
    const FrequencyClasses classes(markers);
    const SampleNoise noise = MeasureSampleNoise(markers, genome.sample.lrr.data(),
                                                 genome.sample.baf.data(), 0);
    ASSERT_TRUE(noise.callable);
    const int n = markers.chrStart[2];
    const float* lrr = genome.sample.lrr.data();
    const float* baf = genome.sample.baf.data();
    int ends = 0;
    for (int g = 0; g < n; ++g) ends += baf[g] <= 0.0f || baf[g] >= 1.0f;
    ASSERT_GT(ends, 50);

    std::vector<StateValues> onePass(static_cast<std::size_t>(n));
    SampleEmissions(markers, classes, noise).write(lrr, baf, 0, n, onePass.data());
    std::vector<StateValues> laterFirst(static_cast<std::size_t>(n));
    SampleEmissions reordered(markers, classes, noise);
    reordered.write(lrr, baf, n / 2, n, laterFirst.data() + n / 2);
    reordered.write(lrr, baf, 0, n / 2, laterFirst.data());
    for (int g = 0; g < n; ++g) {
        StateValues alone;
        SampleEmissions(markers, classes, noise).write(lrr, baf, g, g + 1, &alone);
        for (int s = 0; s < kStates; ++s) {
            EXPECT_EQ(onePass[g][s], alone[s]) << "marker " << g << " state " << s;
            EXPECT_EQ(laterFirst[g][s], alone[s]) << "marker " << g << " state " << s;
        }
    }
    for (int s = 0; s < kStates; ++s) EXPECT_EQ(onePass[11][s], 0.0);  // no LRR: no evidence
}

}  // namespace
}  // namespace arraycnv
