#include "model/signal_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arraycnv {
namespace {

constexpr int kDraws = 200000;

TEST(SignalModel, LrrFollowsTheCopyNumbersMeanAndSd) {
    const SignalModel model;
    for (int cn = 0; cn <= kMaxModelCopies; ++cn) {
        Rng rng(static_cast<std::uint64_t>(cn) + 1);
        double sum = 0.0, squares = 0.0;
        for (int i = 0; i < kDraws; ++i) {
            const double x = DrawLrr(rng, model, cn);
            sum += x;
            squares += x * x;
        }
        const double mean = sum / kDraws;
        EXPECT_NEAR(mean, model.lrrMean[cn], 0.01 * model.lrrSd[cn]) << "cn " << cn;
        EXPECT_NEAR(std::sqrt(squares / kDraws - mean * mean), model.lrrSd[cn], 0.01 * model.lrrSd[cn])
            << "cn " << cn;
    }
}

// Per copy number and B count: the share clipped to exactly 0 and to exactly 1, and the
// mean of BAF. Outliers (1%) are uniform, so they add 0.005 to a mean of 0 and take 0.005
// from a mean of 1.
TEST(SignalModel, BafIsClippedAroundItsCentreWithUniformOutliers) {
    struct Case {
        int cn, b;
        double atZero, atOne, mean;
    };
    const Case cases[] = {
        {2, 0, 0.495, 0.0, 0.005 + 0.99 * 0.016 * 0.3989},
        {2, 2, 0.0, 0.495, 0.995 - 0.99 * 0.016 * 0.3989},
        {2, 1, 0.0, 0.0, 0.5},
        {3, 1, 0.0, 0.0, 0.99 / 3 + 0.005},
        {4, 3, 0.0, 0.0, 0.99 * 0.75 + 0.005},
        {0, 0, 0.0, 0.0, 0.5},
    };
    const SignalModel model;
    for (const Case& c : cases) {
        Rng rng(11);
        int zero = 0, one = 0;
        double sum = 0.0;
        for (int i = 0; i < kDraws; ++i) {
            const float b = DrawBaf(rng, model, c.cn, c.b);
            ASSERT_GE(b, 0.0f);
            ASSERT_LE(b, 1.0f);
            zero += b == 0.0f;
            one += b == 1.0f;
            sum += b;
        }
        EXPECT_NEAR(static_cast<double>(zero) / kDraws, c.atZero, 0.005) << c.cn << "/" << c.b;
        EXPECT_NEAR(static_cast<double>(one) / kDraws, c.atOne, 0.005) << c.cn << "/" << c.b;
        EXPECT_NEAR(sum / kDraws, c.mean, 0.002) << c.cn << "/" << c.b;
    }
}

}  // namespace
}  // namespace arraycnv
