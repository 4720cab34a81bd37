/*
 * Tests HistogramOrderStatistic, which finds the k-th smallest value of an array, against
 * std::nth_element as the reference. One template runs both over five shapes of random data, four
 * lengths and the ranks at the ends and in the middle, for float and for double. The result is
 * optional: it is empty when the value sought is zero or the data hold a NaN, and a separate test
 * fixes those cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "containers/histogram_selection.h"

namespace arraycnv {
namespace {

// The k-th smallest as std::nth_element finds it, on a copy.
template <typename T>
T SelectedByNthElement(std::vector<T> values, std::size_t k) {
    // nth_element reorders its input, so the vector is taken by value and the caller's data stay
    // as they were for the next rank.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

// Values of one shape: how spread, how many ties, on which side of zero.
template <typename T>
std::vector<T> ShapedValues(int shape, std::size_t n, std::mt19937& rng) {
    std::normal_distribution<double> normal(0.0, 0.3);
    std::vector<T> values(n);
    for (T& x : values) {
        const double z = normal(rng);
        switch (shape) {
            case 0:
                x = static_cast<T>(z);
                break;  // spread
            case 1:
                // Rounding to 3 decimals also produces zeros of both signs near the middle ranks,
                // where the function may have to return nothing.
                x = static_cast<T>(std::round(z * 1000.0) / 1000.0);
                break;  // ties
            case 2:
                // The spread of about 3e-7 is only a few steps between neighbouring floats at 1,
                // so in float nearly all values are ties.
                x = static_cast<T>(1.0 + z * 1e-6);
                break;  // one crowded bin of leading bits
            case 3:
                // Taking off 1e-3 keeps every value below zero, so each rank must give an answer.
                x = static_cast<T>(-std::fabs(z) - 1e-3);
                break;  // negative only
            default:
                // The exponent has a standard deviation of 12, so the values run over many powers
                // of two without overflowing a float.
                x = static_cast<T>(std::exp(z * 40.0));
                break;  // many magnitudes
        }
    }
    return values;
}

template <typename T>
void ExpectSameAsNthElement(const char* type) {
    std::mt19937 rng(3);
    for (int shape = 0; shape < 5; ++shape) {
        for (const std::size_t n :
             {std::size_t{1}, std::size_t{2}, std::size_t{20000}, std::size_t{70001}}) {
            const std::vector<T> values = ShapedValues<T>(shape, n, rng);
            // The smallest, the lower and upper middle, and the largest. The two middles are the
            // same rank when n is odd.
            for (const std::size_t k : {std::size_t{0}, (n - 1) / 2, n / 2, n - 1}) {
                if (k >= n) continue;
                const std::string label = std::string(type) + " shape " + std::to_string(shape) +
                                          " n " + std::to_string(n) + " k " + std::to_string(k);
                const std::vector<T> before = values;
                const std::optional<T> got = HistogramOrderStatistic(values.data(), n, k);
                const T expected = SelectedByNthElement(values, k);
                // An empty result is right exactly when the reference finds zero. The comparison
                // also holds for -0, which equals 0.
                ASSERT_EQ(got.has_value(), expected != T(0)) << label;
                if (got) {
                    // Compares the bit patterns, which is stricter than comparing the values as
                    // numbers.
                    ASSERT_EQ(std::bit_cast<detail::OrderKey<T>>(*got),
                              std::bit_cast<detail::OrderKey<T>>(expected))
                        << label;
                }
                // The data are only read: unlike nth_element, the function must leave their order
                // alone.
                ASSERT_EQ(values, before) << label;
            }
        }
    }
}

TEST(HistogramOrderStatisticTest, FindsTheValueASelectionFinds) {
    ExpectSameAsNthElement<float>("float");
    ExpectSameAsNthElement<double>("double");
}

TEST(HistogramOrderStatisticTest, LeavesZeroAndNaNToTheCaller) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A mix of +0 and -0, which are equal as numbers but differ in their bits.
    std::vector<float> zeros(40000, 0.0f);
    for (std::size_t i = 0; i < zeros.size(); i += 3) zeros[i] = -0.0f;
    EXPECT_FALSE(HistogramOrderStatistic(zeros.data(), zeros.size(), 20000).has_value());
    // Zero is the answer only at some ranks: the others are answered.
    std::vector<float> mixed(40000, 0.0f);
    for (std::size_t i = 0; i < 10000; ++i) mixed[i] = -1.5f;
    // The 10,000 values of -1.5 take ranks 0 to 9999, so this is the last rank with an answer and
    // the next one falls on a zero.
    EXPECT_EQ(HistogramOrderStatistic(mixed.data(), mixed.size(), 9999), -1.5f);
    EXPECT_FALSE(HistogramOrderStatistic(mixed.data(), mixed.size(), 10000).has_value());
    std::vector<float> withNaN(40000, 0.25f);
    withNaN[123] = nan;
    // One NaN is enough for an empty result at any rank, even though the other values are all
    // 0.25.
    EXPECT_FALSE(HistogramOrderStatistic(withNaN.data(), withNaN.size(), 0).has_value());
    // The bins are clean for the next call after either.
    std::vector<float> plain(30000);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<float>(i) - 7.0f;
    // The values ascend from -7 in steps of 1, so rank 100 holds 100 - 7 = 93. Counts left over
    // from the calls above would shift it.
    EXPECT_EQ(HistogramOrderStatistic(plain.data(), plain.size(), 100), 93.0f);
}

}  // namespace
}  // namespace arraycnv
