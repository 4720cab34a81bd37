/*
 * Checks six predicates on log R ratio values against one table, at the places where they
 * disagree. A row gives a value and the expected answers, in the order in which the loop calls the
 * predicates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "store/missing_lrr.h"

namespace arraycnv {
namespace {

// The rules part at the bound itself, at NaN and at the infinities; each stage's outputs
// depend on where its own rule puts those values.
TEST(MissingLrr, EachRuleSortsTheBoundNanAndInfinities) {
    struct Case {
        float lrr;
        bool missing, good, usable, present, presentFinite, code;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The bound is -100. At exactly that value a signal is neither missing nor good, yet it is
    // present. Plus infinity is good and present but fails the two finite rules, and NaN fails all
    // six, so no rule may be replaced by the negation of another.
    const std::vector<Case> cases = {
        {kMissingLrr, true, false, false, false, false, true},
        {-1000.5f, true, false, false, false, false, false},
        {-inf, true, false, false, false, false, false},
        {std::nextafter(-100.0f, -200.0f), true, false, false, false, false, false},
        {-100.0f, false, false, false, true, true, false},
        {std::nextafter(-100.0f, 0.0f), false, true, true, true, true, false},
        {0.25f, false, true, true, true, true, false},
        {inf, false, true, false, true, false, false},
        {nan, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMissingLrr(c.lrr), c.missing) << c.lrr;
        EXPECT_EQ(IsGoodLrr(c.lrr), c.good) << c.lrr;
        EXPECT_EQ(IsUsableLrr(c.lrr), c.usable) << c.lrr;
        EXPECT_EQ(IsPresentLrr(c.lrr), c.present) << c.lrr;
        EXPECT_EQ(IsPresentFiniteLrr(c.lrr), c.presentFinite) << c.lrr;
        EXPECT_EQ(IsMissingLrrCode(c.lrr), c.code) << c.lrr;
    }
}

}  // namespace
}  // namespace arraycnv
