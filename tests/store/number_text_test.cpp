/*
 * Checks the three text-to-number conversions at their edges: a leading double, a plain decimal
 * float and a leading integer. Tables of short texts fix what counts as a number, and random
 * decimals compare the double conversion with strtod.
 */
#include "store/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace arraycnv {
namespace {

TEST(ParseLeadingDouble, ReadsTheLeadingNumberLikeStrtod) {
    struct Case {
        const char* text;
        bool isNumber;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"0.5abc", true, 0.5}, {"+1.5", true, 1.5},  {"-2e3", true, -2000.0}, {".5", true, 0.5},
        {"5.", true, 5.0},     {"1e", true, 1.0},    {" \t0.25", true, 0.25}, {"1e400", true, inf},
        {"-INF", true, -inf},  {"NA", false, 0.0},   {".", false, 0.0},       {"-", false, 0.0},
        {"+-1", false, 0.0},   {"", false, 0.0},     {"x1", false, 0.0},
    };
    for (const Case& c : cases) {
        // The start value matches no case, so a conversion that reports success without storing a
        // result is noticed.
        double value = 12345.0;
        EXPECT_EQ(ParseLeadingDouble(c.text, value), c.isNumber) << c.text;
        if (c.isNumber) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    double value = 0.0;
    // NaN differs from itself, so it cannot go through the equality check of the table.
    for (const char* nan : {"NaN", "nan", "NAN", "-nan"}) {
        EXPECT_TRUE(ParseLeadingDouble(nan, value)) << nan;
        EXPECT_TRUE(std::isnan(value)) << nan;
    }
}

TEST(ParseLeadingDouble, GivesStrtodsDoubleForEveryShortAndLongDecimal) {
    // Signals are mostly short decimals, read on a shortcut; its result must be the double
    // that the full conversion gives, up to and past the longest text the shortcut takes.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : random() % 8 == 0 ? "+" : "";
        const int digits = 1 + static_cast<int>(random() % 18);
        // The range is -1 to digits: 0 puts the point before the first digit, and digits puts it
        // after the last, as in "5.".
        const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (point == digits) text += '.';
        if (random() % 8 == 0) text += random() % 2 == 0 ? "e-3" : "x";
        double value = 0.0;
        ASSERT_TRUE(ParseLeadingDouble(text, value)) << text;
        const double expected = std::strtod(text.c_str(), nullptr);
        // Plus and minus zero compare equal, so the sign of a text such as "-0.0" needs its own
        // check.
        ASSERT_EQ(std::signbit(value), std::signbit(expected)) << text;
        ASSERT_EQ(value, expected) << text;
    }
}

TEST(ParseDecimalFloat, ReadsPlainDecimalsOnlyAndTellsHowFarItRead) {
    struct Case {
        const char* text;
        std::size_t used;
        float value;
    };
    // The count is 0 when nothing is read. An underflow such as 1e-50 is still read whole as 0,
    // while the overflow 1e50 is refused, as are nan and inf.
    const Case cases[] = {
        {"0.1", 3, 0.1f},  {"+3", 2, 3.0f},      {"-2.5e-1", 7, -0.25f}, {"12x", 2, 12.0f},
        {".5", 2, 0.5f},   {"1e-50", 5, 0.0f},   {"1e50", 0, 0.0f},      {"nan", 0, 0.0f},
        {"inf", 0, 0.0f},  {"NA", 0, 0.0f},      {".", 0, 0.0f},         {"-", 0, 0.0f},
    };
    for (const Case& c : cases) {
        float value = 7.0f;
        EXPECT_EQ(ParseDecimalFloat(c.text, value), c.used) << c.text;
        if (c.used > 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // Rounded once to single precision, not through double: this text lies just above the
    // midpoint between 1 and the next float, so only a direct conversion rounds it up.
    float value = 0.0f;
    ASSERT_EQ(ParseDecimalFloat("1.0000000596046448", value), 18u);
    EXPECT_EQ(value, std::nextafter(1.0f, 2.0f));
}

TEST(LeadingDigitsInt, ConvertsLikeAtoi) {
    struct Case {
        const char* text;
        int value;
    };
    // Values beyond int keep their low 32 bits: 4294967297 is 2^32 + 1 and gives 1. Longer ones
    // are first held at the 64-bit limits, whose low halves read as -1 and 0.
    const Case cases[] = {
        {"12345", 12345}, {"1.5e6", 1},         {"abc", 0},        {"-42x", -42},
        {"+7", 7},        {" \t9", 9},          {"", 0},           {"- 5", 0},
        {"4294967297", 1}, {"99999999999999999999", -1}, {"-99999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LeadingDigitsInt(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace arraycnv
