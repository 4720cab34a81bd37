#include "call/vcf_sample_input.h"

#include <gtest/gtest.h>

namespace arraycnv {
namespace {

// A million markers: 8 MB of signals per sample, so 134 samples fit in 1 GB and 67 in half.
TEST(BatchSamplesOf, KeepsTheSignalsInMemoryWithinOneGigabyte) {
    const struct {
        int requested;
        long samples;
        int markers;
        bool overlapped;
        int batch;
    } cases[] = {
        {10, 1000, 1000000, true, 10},  // asked for
        {0, 134, 1000000, true, 134},   // the whole cohort fits: one pass
        {0, 135, 1000000, true, 67},    // two batches in memory at once
        {0, 135, 1000000, false, 134},  // one batch in memory at once
        {0, 5000, 1000000, false, 134},
        {0, 1000, 200000000, true, 1},  // a sample beyond the budget is still read
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatchSamplesOf(c.requested, c.samples, c.markers, c.overlapped), c.batch)
            << c.requested << " " << c.samples << " " << c.markers << " " << c.overlapped;
}

}  // namespace
}  // namespace arraycnv
