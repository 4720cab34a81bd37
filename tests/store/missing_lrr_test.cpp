#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "store/missing_lrr.h"

namespace arraycnv {
namespace {

TEST(MissingLrr, TheBoundItselfIsNeitherMissingNorGood) {
    struct Case {
        float lrr;
        bool missing, good, code;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {kMissingLrr, true, false, true},
        {-1000.5f, true, false, false},
        {std::nextafter(-100.0f, -200.0f), true, false, false},
        {-100.0f, false, false, false},
        {std::nextafter(-100.0f, 0.0f), false, true, false},
        {0.25f, false, true, false},
        {nan, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMissingLrr(c.lrr), c.missing) << c.lrr;
        EXPECT_EQ(IsGoodLrr(c.lrr), c.good) << c.lrr;
        EXPECT_EQ(IsMissingLrrCode(c.lrr), c.code) << c.lrr;
    }
}

}  // namespace
}  // namespace arraycnv
