#include "vcf/format_fields.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arraycnv {
namespace {

TEST(CohortBAlleleFrequency, FollowsTheAlleleThatBafMeasures) {
    const int alt[] = {0, 1, 2, 2};
    const int diploid[] = {2, 2, 2, 2};
    const int uncalled[] = {0, 0, 0, 0};
    const float altBaf[] = {0.0f, 0.5f, 1.0f, 1.0f};
    const float refBaf[] = {1.0f, 0.5f, 0.0f, 0.0f};
    const float missingBaf[] = {NAN, NAN, NAN, NAN};
    EXPECT_EQ(CohortBAlleleFrequency(alt, diploid, altBaf, 4), 5.0 / 8);
    EXPECT_EQ(CohortBAlleleFrequency(alt, diploid, refBaf, 4), 3.0 / 8);
    EXPECT_EQ(CohortBAlleleFrequency(alt, diploid, missingBaf, 4), 5.0 / 8);
    EXPECT_EQ(CohortBAlleleFrequency(alt, uncalled, altBaf, 4), -1.0);
}

}  // namespace
}  // namespace arraycnv
