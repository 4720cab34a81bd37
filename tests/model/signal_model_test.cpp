#include "model/sample_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace arraycnv {
namespace {

constexpr int kDraws = 200000;

// One marker's LRR and BAF as a sample of the plain model draws them.
std::pair<float, float> DrawPlain(Rng& rng, int cn, int b) {
    float lrr = 0.0f, baf = 0.0f;
    DrawMarker(rng, SampleSettings{}, 0, cn, b, 0.0, lrr, baf);
    return {lrr, baf};
}

TEST(SignalModel, LrrFollowsTheCopyNumbersMeanAndSd) {
    const SignalModel model;
    for (int cn = 0; cn <= kMaxModelCopies; ++cn) {
        Rng rng(static_cast<std::uint64_t>(cn) + 1);
        double sum = 0.0, squares = 0.0;
        for (int i = 0; i < kDraws; ++i) {
            const double x = DrawPlain(rng, cn, 0).first;
            sum += x;
            squares += x * x;
        }
        const double mean = sum / kDraws;
        EXPECT_NEAR(mean, model.lrrMean[cn], 0.01 * model.lrrSd[cn]) << "cn " << cn;
        EXPECT_NEAR(std::sqrt(squares / kDraws - mean * mean), model.lrrSd[cn],
                    0.01 * model.lrrSd[cn])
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
    for (const Case& c : cases) {
        Rng rng(11);
        int zero = 0, one = 0;
        double sum = 0.0;
        for (int i = 0; i < kDraws; ++i) {
            const float b = DrawPlain(rng, c.cn, c.b).second;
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
