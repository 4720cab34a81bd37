#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "containers/order_statistics.h"
#include "containers/vector.h"
#include "support/vectors.h"

namespace arraycnv {
namespace {

// The tagged sort transcribed step by step, recursing into both sides, as the reference for
// the arrangement of equal values.
namespace plain {

template <typename T>
int partition(std::vector<T>& a, int low, int high, std::vector<int>& tags) {
    const T pivot = a[low];
    const int pivotTag = tags[low];
    while (low < high) {
        while (low < high && a[high] >= pivot) high = high - 1;
        a[low] = a[high];
        tags[low] = tags[high];
        while (low < high && a[low] <= pivot) low = low + 1;
        a[high] = a[low];
        tags[high] = tags[low];
    }
    a[low] = pivot;
    tags[low] = pivotTag;
    return low;
}

template <typename T>
void qsort(std::vector<T>& a, int low, int high, std::vector<int>& tags) {
    if (low < high) {
        const int p = partition(a, low, high, tags);
        qsort(a, low, p - 1, tags);
        qsort(a, p + 1, high, tags);
    }
}

std::vector<int> qrank(std::vector<float>& v) {
    const int n = static_cast<int>(v.size());
    std::vector<int> tags(n);
    std::vector<int> r(n);
    for (int i = 0; i < n; ++i) tags[i] = r[i] = i;
    qsort(v, 0, n - 1, tags);
    qsort(tags, 0, n - 1, r);
    return r;
}

}  // namespace plain

using testing::ToVector;

std::vector<float> toStd(const Vector<float>& v) { return std::vector<float>(v.begin(), v.end()); }

std::vector<int> toStd(const Vector<int>& v) { return std::vector<int>(v.begin(), v.end()); }

// Bit patterns, so that -0 and +0 (equal, but distinct values) must end in the same places.
std::vector<std::uint32_t> bits(const std::vector<float>& values) {
    std::vector<std::uint32_t> out;
    for (float x : values) out.push_back(std::bit_cast<std::uint32_t>(x));
    return out;
}

// Ranks from qrank and from the plain transcription, and the sorted values of both, agree.
void expectPlainArrangement(const std::vector<float>& values, const std::string& label) {
    std::vector<float> plainSorted = values;
    const std::vector<int> expected = plain::qrank(plainSorted);
    Vector<float> sorted = ToVector(values);
    const Vector<int> ranks = qrank(sorted);
    ASSERT_EQ(toStd(ranks), expected) << label;
    ASSERT_EQ(bits(toStd(sorted)), bits(plainSorted)) << label;
}

const float kInf = std::numeric_limits<float>::infinity();

TEST(QrankTest, ArrangesEqualValuesAsThePartitionLeavesThem) {
    struct Case {
        std::vector<float> values;
        std::vector<int> ranks;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{0.5f}, {0}},
        {{0.3f, -1.2f, 0.7f}, {1, 0, 2}},
        {{2, 2, 2}, {0, 1, 2}},
        {{1, 2, 1}, {0, 2, 1}},
        {{2, 1, 1}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        Vector<float> v = ToVector(c.values);
        EXPECT_EQ(toStd(qrank(v)), c.ranks);
        std::vector<float> ascending = c.values;
        std::sort(ascending.begin(), ascending.end());
        EXPECT_EQ(toStd(v), ascending);
    }
}

TEST(QrankTest, MatchesThePlainSortOnSmallInputsFullOfTies) {
    const std::vector<float> pool = {-1.5f, -0.0f, 0.0f, 0.25f, 1.0f, 2.0f, -kInf, kInf};
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 20000; ++trial) {
        const int distinct = 2 + static_cast<int>(rng() % 3);
        std::vector<float> choice;
        for (int d = 0; d < distinct; ++d) choice.push_back(pool[rng() % pool.size()]);
        const int n = static_cast<int>(rng() % 41);
        std::vector<float> values(n);
        for (float& x : values) x = choice[rng() % choice.size()];
        expectPlainArrangement(values, "trial " + std::to_string(trial));
    }
}

TEST(QrankTest, MatchesThePlainSortOnLongerShapedInputs) {
    std::mt19937 rng(7);
    std::normal_distribution<float> noise(0.0f, 0.3f);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 50 + static_cast<int>(rng() % 400);
        std::vector<float> values(n);
        for (float& x : values) x = noise(rng);
        const int shape = trial % 7;
        if (shape == 0) {
            // A gap filled with one value, inside otherwise distinct values.
            const int start = static_cast<int>(rng() % n);
            const int length = static_cast<int>(rng() % (n - start + 1));
            std::fill(values.begin() + start, values.begin() + start + length, values[start]);
        } else if (shape == 1) {
            // A few distinct values.
            for (float& x : values) x = static_cast<float>(rng() % 4);
        } else if (shape == 2) {
            // Ascending with runs of ties.
            for (float& x : values) x = std::round(x * 4.0f);
            std::sort(values.begin(), values.end());
        } else if (shape == 3) {
            // Descending with runs of ties.
            for (float& x : values) x = std::round(x * 4.0f);
            std::sort(values.rbegin(), values.rend());
        } else if (shape == 4) {
            // Descending blocks of equal values.
            for (int i = 0; i < n; ++i) values[i] = static_cast<float>(4 - 5 * i / n);
        } else if (shape == 5) {
            // Ascending with ties and a few values out of place.
            for (float& x : values) x = std::round(x * 8.0f);
            std::sort(values.begin(), values.end());
            for (int s = 0; s < 3; ++s) std::swap(values[rng() % n], values[rng() % n]);
        } else {
            // Several filled gaps with different values.
            for (int g = 0; g < 5; ++g) {
                const int start = static_cast<int>(rng() % n);
                const int end = std::min(n, start + static_cast<int>(rng() % 60));
                std::fill(values.begin() + start, values.begin() + end, values[start]);
            }
        }
        expectPlainArrangement(values, "trial " + std::to_string(trial));
    }
}

TEST(PartitionTest, MovesTheHoleAndLeavesEqualValuesOnTheirSide) {
    struct Case {
        std::vector<float> values;
        std::vector<float> after;
        std::vector<int> tags;
        int pivotAt;
    };
    const std::vector<Case> cases = {
        {{2, 1, 1}, {1, 1, 2}, {2, 1, 0}, 2},
        {{1, 2, 1}, {1, 2, 1}, {0, 1, 2}, 0},
        {{2, 3, 1, 2, 0}, {0, 1, 2, 2, 3}, {4, 2, 0, 3, 1}, 2},
    };
    for (const Case& c : cases) {
        Vector<float> a = ToVector(c.values);
        const int n = a.dim();
        Vector<int> tags(n, 0);
        for (int i = 0; i < n; ++i) tags[i] = i;
        EXPECT_EQ(partition(a, 0, n - 1, tags), c.pivotAt);
        EXPECT_EQ(toStd(a), c.after);
        EXPECT_EQ(toStd(tags), c.tags);
    }
}

// Ranges long enough to be scanned block by block: the pivot drawn from anywhere in the
// order (so that one side's noted positions run out first, or nothing is moved at all), and
// values with many ties, so that equal values must stay where the one-by-one scans leave them.
TEST(PartitionTest, LongRangesEndAsTheOneByOneScansLeaveThem) {
    struct Shape {
        const char* name;
        int distinct;   // 0: normal values rounded to 3 decimals
        int pivotRank;  // -1: the first value as drawn; else the pivot is the value of this rank
    };
    const std::vector<Shape> shapes = {
        {"rounded normals", 0, -1},    {"three values", 3, -1},           {"two values", 2, -1},
        {"pivot the minimum", 0, 0},   {"pivot the maximum", 0, 1 << 30}, {"pivot the 3rd", 0, 2},
        {"pivot near the top", 0, -2},
    };
    std::mt19937 rng(5);
    std::normal_distribution<float> noise(0.0f, 0.3f);
    for (const Shape& shape : shapes) {
        for (int trial = 0; trial < 200; ++trial) {
            const int n = 2 + static_cast<int>(rng() % 3000);
            std::vector<float> values(n);
            for (float& x : values)
                x = shape.distinct > 0 ? static_cast<float>(rng() % shape.distinct)
                                       : std::round(noise(rng) * 1000.0f) / 1000.0f;
            if (shape.pivotRank != -1) {
                std::vector<float> order = values;
                std::sort(order.begin(), order.end());
                const int rank = shape.pivotRank == -2 ? n - 1 - static_cast<int>(rng() % 40)
                                                       : std::min(shape.pivotRank, n - 1);
                values[0] = order[std::max(rank, 0)];
            }
            std::vector<float> plainValues = values;
            std::vector<int> plainTags(n);
            for (int i = 0; i < n; ++i) plainTags[i] = i;
            const int expected = plain::partition(plainValues, 0, n - 1, plainTags);
            Vector<float> a = ToVector(values);
            Vector<int> tags(n, 0);
            for (int i = 0; i < n; ++i) tags[i] = i;
            const std::string label = std::string(shape.name) + ", trial " + std::to_string(trial);
            ASSERT_EQ(partition(a, 0, n - 1, tags), expected) << label;
            ASSERT_EQ(toStd(a), plainValues) << label;
            ASSERT_EQ(toStd(tags), plainTags) << label;
        }
    }
}

TEST(QsortTest, SortsOnlyTheGivenRangeOfIntegers) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 3000; ++trial) {
        const int n = 1 + static_cast<int>(rng() % 30);
        std::vector<int> values(n);
        for (int& x : values) x = static_cast<int>(rng() % 3) - 1;
        const int low = static_cast<int>(rng() % n);
        const int high = low + static_cast<int>(rng() % (n - low));

        std::vector<int> plainValues = values;
        std::vector<int> plainTags(n);
        for (int i = 0; i < n; ++i) plainTags[i] = 100 + i;
        plain::qsort(plainValues, low, high, plainTags);

        Vector<int> a(n, 0);
        Vector<int> tags(n, 0);
        for (int i = 0; i < n; ++i) {
            a[i] = values[i];
            tags[i] = 100 + i;
        }
        qsort(a, low, high, tags);
        ASSERT_EQ(toStd(a), plainValues) << "trial " << trial;
        ASSERT_EQ(toStd(tags), plainTags) << "trial " << trial;
    }
}

TEST(QrankTest, LargeSortedAndEqualInputsKeepTheirKnownArrangement) {
    // Deep enough that one recursion level per element would exhaust the stack.
    const int n = 300000;
    Vector<float> equal(n, 0.125f);
    const Vector<int> equalRanks = qrank(equal);
    Vector<float> ascending(n, 0.0f);
    Vector<float> descending(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        ascending[i] = static_cast<float>(i);
        descending[i] = static_cast<float>(n - i);
    }
    const Vector<int> ascendingRanks = qrank(ascending);
    const Vector<int> descendingRanks = qrank(descending);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(equalRanks[i], i);
        ASSERT_EQ(ascendingRanks[i], i);
        ASSERT_EQ(descendingRanks[i], n - 1 - i);
    }
}

TEST(QrankTest, RefusesValuesThatAreNotNumbers) {
    // The partition step cannot place NaN: its scans would stop on it forever.
    Vector<float> v = ToVector({0.5f, std::numeric_limits<float>::quiet_NaN(), -0.5f});
    EXPECT_THROW(qrank(v), std::domain_error);
}

TEST(QuickMedianTest, ReturnsTheLowerMiddleValue) {
    struct Case {
        std::vector<float> values;
        float median;
    };
    const std::vector<Case> cases = {
        {{3, 1, 2}, 2}, {{4, 1, 3, 2}, 2}, {{-0.7f}, -0.7f}, {{5, 5}, 5}, {{2, 9, 9, 1, 9}, 9},
    };
    for (const Case& c : cases) {
        const Vector<float> v = ToVector(c.values);
        EXPECT_EQ(quickMedian(v), c.median);
        EXPECT_EQ(toStd(v), c.values);
    }
    EXPECT_TRUE(std::isnan(quickMedian(Vector<float>())));
}

TEST(QuickMedianTest, PicksTheZeroThatTheSelectionLeavesInTheMiddle) {
    // -0 and +0 compare equal; the selection's swaps decide which one is returned.
    EXPECT_FALSE(std::signbit(quickMedian(ToVector({0.0f, -0.0f, 0.0f}))));
    EXPECT_TRUE(std::signbit(quickMedian(ToVector({-0.0f, 0.0f, -0.0f}))));
}

TEST(QuickMedianTest, AgreesWithASortedLowerMedian) {
    std::mt19937 rng(3);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (int trial = 0; trial < 20000; ++trial) {
        const int n = 1 + static_cast<int>(rng() % 60);
        std::vector<float> values(n);
        const bool ties = trial % 2 == 0;
        for (float& x : values) x = ties ? static_cast<float>(rng() % 4) : noise(rng);
        std::vector<float> ascending = values;
        std::sort(ascending.begin(), ascending.end());
        ASSERT_EQ(quickMedian(ToVector(values)), ascending[(n - 1) / 2]) << "trial " << trial;
    }
}

TEST(MedianRules, EachTakesItsOwnMiddleOfAnEvenCount) {
    // The three rules agree on an odd count and part on an even one: the mean of the two
    // middle values, the lower one and the upper one.
    struct Case {
        std::vector<double> values;
        double median, lower, upper;
    };
    const std::vector<Case> cases = {
        {{5.0, 1.0, 3.0}, 3.0, 3.0, 3.0},
        {{4.0, 1.0, 3.0, 2.0}, 2.5, 2.0, 3.0},
        {{0.5, -0.25}, 0.125, -0.25, 0.5},
        {{7.0}, 7.0, 7.0, 7.0},
    };
    for (const Case& c : cases) {
        std::vector<double> a = c.values, b = c.values, d = c.values;
        EXPECT_EQ(Median(a), c.median);
        EXPECT_EQ(LowerMedian(b), c.lower);
        EXPECT_EQ(UpperMedian(d), c.upper);
    }
    std::vector<double> none;
    EXPECT_EQ(LowerMedian(none), 0.0);
}

TEST(MedianRules, MedianAveragesSinglePrecisionValuesInDouble) {
    // 1 + 2^-23 and 1 + 2^-22 average to 1 + 1.5 * 2^-23, which float cannot hold.
    std::vector<float> values = {1.0f + 0x1p-22f, 1.0f + 0x1p-23f};
    EXPECT_EQ(Median(values), 1.0 + 1.5 * 0x1p-23);
}

// Median as std::nth_element and std::max_element find it, bit for bit, on short inputs (a
// tile of the waviness figure) and long ones, with ties, negative values and zeros of both
// signs in the middle.
TEST(MedianRules, MedianIsTheSelectionsValueBitForBit) {
    auto byNthElement = [](std::vector<float> v) {
        const std::size_t n = v.size();
        const auto middle = v.begin() + static_cast<std::ptrdiff_t>(n / 2);
        std::nth_element(v.begin(), middle, v.end());
        const double upper = *middle;
        if (n % 2 == 1) return upper;
        return (static_cast<double>(*std::max_element(v.begin(), middle)) + upper) / 2.0;
    };
    std::mt19937 rng(17);
    std::normal_distribution<float> noise(0.0f, 0.3f);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::size_t n = trial < 2900 ? 1 + rng() % 400 : 16384 + rng() % 5000;
        const int shape = trial % 4;
        std::vector<float> values(n);
        for (float& x : values) {
            const float z = noise(rng);
            x = shape == 0   ? z
                : shape == 1 ? std::round(z * 20.0f) / 20.0f
                : shape == 2 ? (rng() % 2 == 0 ? 0.0f : -0.0f) + (rng() % 3 == 0 ? z : 0.0f)
                             : -std::fabs(z);
        }
        std::vector<float> copy = values;
        const double got = Median(copy);
        const double expected = byNthElement(values);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
            << "trial " << trial << ", " << n << " values";
    }
}

}  // namespace
}  // namespace arraycnv
