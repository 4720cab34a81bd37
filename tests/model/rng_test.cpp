/*
 * Checks that the random generator repeats its sequence for equal seeds, that another seed or
 * stream gives other values, and that its draws have the expected moments and ranges. Each test
 * seeds its own generators, so no result depends on the order in which the tests run.
 */
#include "model/rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace arraycnv {
namespace {

TEST(Rng, SameSeedSameSequenceAndStreamsDiffer) {
    Rng a(42), b(42), c(43);
    Rng s0 = Rng::ForStream(42, 0), s1 = Rng::ForStream(42, 1);
    int sameAsOtherSeed = 0, sameAcrossStreams = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t x = a.next();
        ASSERT_EQ(x, b.next());
        // Matches are counted here and asserted after the loop, while a and b must agree at every
        // step, so their first mismatch ends the test.
        sameAsOtherSeed += x == c.next();
        sameAcrossStreams += s0.next() == s1.next();
    }
    EXPECT_EQ(sameAsOtherSeed, 0);
    EXPECT_EQ(sameAcrossStreams, 0);
}

// Moments of each draw over many samples, against the distribution's own.
TEST(Rng, DrawsHaveTheirDistributionsMoments) {
    struct Case {
        const char* name;
        std::function<double(Rng&)> draw;
        double mean, variance;
    };
    // Variances come from closed forms: t with 4 degrees of freedom has 4 / (4 - 2) = 2, and the
    // integers 0 to 9 have (10^2 - 1) / 12 = 8.25 around 4.5.
    const Case cases[] = {
        {"uniform", [](Rng& r) { return r.uniform(); }, 0.5, 1.0 / 12},
        {"normal", [](Rng& r) { return r.normal(); }, 0.0, 1.0},
        {"student t, 4 dof", [](Rng& r) { return r.student_t(4); }, 0.0, 2.0},
        {"below(10)", [](Rng& r) { return static_cast<double>(r.below(10)); }, 4.5, 8.25},
    };
    constexpr int kDraws = 400000;
    for (const Case& c : cases) {
        Rng rng(7);
        double sum = 0.0, squares = 0.0;
        for (int i = 0; i < kDraws; ++i) {
            const double x = c.draw(rng);
            sum += x;
            squares += x * x;
        }
        const double mean = sum / kDraws;
        const double variance = squares / kDraws - mean * mean;
        // Generous bounds: t with 4 dof has a heavy fourth moment.
        EXPECT_NEAR(mean, c.mean, 0.01 * std::sqrt(c.variance) + 0.005) << c.name;
        EXPECT_NEAR(variance, c.variance, 0.05 * c.variance) << c.name;
    }
}

TEST(Rng, UniformStaysInHalfOpenUnitInterval) {
    Rng rng(1);
    for (int i = 0; i < 100000; ++i) {
        const double u = rng.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ASSERT_LT(rng.below(3), 3u);
    }
}

}  // namespace
}  // namespace arraycnv
