/*
 * Checks the number readers against the C library, with strtod, strtof and atoi as the reference.
 * Tables of chosen texts pin the edge spellings, and loops over random texts then look for
 * differences in value, sign or length read. HardDecimal supplies the difficult texts for both the
 * float and the double reader. Each random test seeds its own generator with a constant, so that a
 * failure comes up again on the next run.
 */
#include "text_io/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // An exponent without digits is not part of the number, so "1e" reads as 1. A value too large
    // for a double, as 1e400, still counts as a number and gives infinity.
    const Case cases[] = {
        {"0.5abc", true, 0.5}, {"+1.5", true, 1.5}, {"-2e3", true, -2000.0}, {".5", true, 0.5},
        {"5.", true, 5.0},     {"1e", true, 1.0},   {" \t0.25", true, 0.25}, {"1e400", true, inf},
        {"-INF", true, -inf},  {"NA", false, 0.0},  {".", false, 0.0},       {"-", false, 0.0},
        {"+-1", false, 0.0},   {"", false, 0.0},    {"x1", false, 0.0},
    };
    for (const Case& c : cases) {
        // No case expects this starting value, so a reader that reports a number without storing
        // it fails the comparison below.
        double value = 12345.0;
        EXPECT_EQ(ParseLeadingDouble(c.text, value), c.isNumber) << c.text;
        if (c.isNumber) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    double value = 0.0;
    // NaN equals nothing, not even itself, so these texts cannot stand in the table above and need
    // isnan.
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
        // A quarter of the texts get a minus, and an eighth of the others a plus.
        std::string text = random() % 4 == 0 ? "-" : random() % 8 == 0 ? "+" : "";
        const int digits = 1 + static_cast<int>(random() % 18);
        // With 3 digits this gives -1 to 3: 0 puts the point before the first digit, and 3 puts it
        // after the last, which the loop below never reaches and the line after it handles.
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
        // 0.0 and -0.0 compare equal, so a sign lost on a text such as "-0.0" shows only here.
        ASSERT_EQ(std::signbit(value), std::signbit(expected)) << text;
        ASSERT_EQ(value, expected) << text;
    }
}

TEST(ParseShortDecimalByWords, TakesTheCommonSignalsAndAgreesWithTheDigitByDigitReading) {
    double value = 0.0;
    for (const char* common :
         {"0.1234567", "-0.1234567", "+0.0000001", "-.12345678", "123.4567890123"}) {
        ASSERT_TRUE(ParseShortDecimalByWords(common, value)) << common;
        EXPECT_EQ(value, std::strtod(common, nullptr)) << common;
    }
    // Texts near each limit of the word reading: length 8, fraction of 8 and 16 digits, 15
    // digits in all, something after the digits.
    std::mt19937_64 random(17);
    int taken = 0;
    for (int i = 0; i < 300000; ++i) {
        std::string text = random() % 3 == 0 ? "-" : random() % 8 == 0 ? "+" : "";
        const int whole = static_cast<int>(random() % 10);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
        if (random() % 16 != 0) text += '.';
        const int fraction = static_cast<int>(random() % 18);
        for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
        // In ASCII '/' comes just before '0' and ':' just after '9', so they catch a digit test
        // that is off by one at either end.
        if (random() % 10 == 0) text += static_cast<char>("e:/ x9"[random() % 6]);
        // Overwriting one character in about one text of twenty puts signs, points and exponents
        // in the middle of the digits.
        if (!text.empty() && random() % 20 == 0)
            text[random() % text.size()] = static_cast<char>("+-.e/:"[random() % 6]);
        double byWords = 0.0, byDigits = 0.0;
        // A refusal is no failure, as the word reading takes only some texts. Whatever it does
        // take must match both the digit-by-digit reading and strtod.
        if (!ParseShortDecimalByWords(text, byWords)) continue;
        ++taken;
        ASSERT_TRUE(ParseShortDecimal(text, byDigits)) << text;
        // Comparing the bytes also tells -0.0 from 0.0.
        ASSERT_EQ(std::memcmp(&byWords, &byDigits, sizeof(double)), 0) << text;
        ASSERT_EQ(byWords, std::strtod(text.c_str(), nullptr)) << text;
    }
    // Without this floor, a reader that refused every text would pass the loop. More than one in
    // six of the 300000 texts must be taken.
    EXPECT_GT(taken, 50000);
}

TEST(ParseDecimalFloat, ReadsPlainDecimalsOnlyAndTellsHowFarItRead) {
    struct Case {
        const char* text;
        std::size_t used;
        float value;
    };
    // The count of characters read includes the sign and the exponent: "-2.5e-1" gives 7, while
    // "12x" stops after 2. The two ends of the range differ: 1e-50 is taken as zero with all 5
    // characters used, but 1e50 is no number and gives 0.
    const Case cases[] = {
        {"0.1", 3, 0.1f}, {"+3", 2, 3.0f},    {"-2.5e-1", 7, -0.25f}, {"12x", 2, 12.0f},
        {".5", 2, 0.5f},  {"1e-50", 5, 0.0f}, {"1e50", 0, 0.0f},      {"nan", 0, 0.0f},
        {"inf", 0, 0.0f}, {"NA", 0, 0.0f},    {".", 0, 0.0f},         {"-", 0, 0.0f},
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
    // The midpoint is 1 + 2^-24 = 1.000000059604644775..., and the text lies about 2.5e-17 above
    // it. Doubles near 1 are about 2.2e-16 apart, so a double would land on the midpoint itself,
    // and the tie would then round to even, down to 1.
    ASSERT_EQ(ParseDecimalFloat("1.0000000596046448", value), 18u);
    EXPECT_EQ(value, std::nextafter(1.0f, 2.0f));
}

// Decimal texts where conversions go wrong: long digit strings, values near float midpoints,
// the denormal range, both ends of the float range, and broken or trailing text.
std::string HardDecimal(std::mt19937_64& random) {
    // A count of 0 gives an empty string, so the callers below can also build texts such as ".5",
    // "5." or a lone ".".
    auto digits = [&](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += static_cast<char>('0' + random() % 10);
        return text;
    };
    std::string text = random() % 3 == 0 ? "-" : random() % 6 == 0 ? "+" : "";
    switch (random() % 6) {
        case 0:
            text += digits(1 + static_cast<int>(random() % 60));
            break;
        case 1:
            text += digits(static_cast<int>(random() % 4)) + "." +
                    digits(static_cast<int>(random() % 50));
            break;
        case 2:
            // Exponents run from -55 to 44, past both the smallest denormal float, about 1.4e-45,
            // and the largest float, about 3.4e38.
            text += digits(1) + "." + digits(static_cast<int>(random() % 12)) + "e" +
                    std::to_string(static_cast<int>(random() % 100) - 55);
            break;
        case 3:
            text += "0." + std::string(random() % 48, '0') +
                    digits(1 + static_cast<int>(random() % 25));
            break;
        case 4: {  // just off the midpoint between two floats
            // An integer below 2^24 fits a float exactly; the scale of 2^-170 to 2^79 then also
            // takes small ones into the denormal range or to zero.
            const float f = std::ldexp(static_cast<float>(random() % (1 << 24)),
                                       static_cast<int>(random() % 250) - 170);
            // A double holds the midpoint of two neighbouring floats exactly. Printing it with 9
            // to 28 significant digits moves it slightly up or down, or keeps it when the digits
            // suffice.
            const double middle = (static_cast<double>(f) + std::nextafter(f, INFINITY)) / 2;
            char written[64];
            std::snprintf(written, sizeof written, "%.*g", 9 + static_cast<int>(random() % 20),
                          middle);
            text += written;
            break;
        }
        default: {
            // Among the range cases, 3.4028236e38 already rounds to infinity as a float, 1e-46
            // rounds to zero and 4e-45 is a denormal.
            const char* odd[] = {"1.e5", "1e",    "1e+",   "1.5e-", ".e5", "1..2", "3.4028236e38",
                                 "1e39", "1e-46", "4e-45", "nan",   "inf", ".",    "1,5",
                                 "5-",   "1e5.3"};
            text += odd[random() % std::size(odd)];
        }
    }
    if (random() % 6 == 0) text += "abc";
    return text;
}

TEST(ParseDecimalFloat, MatchesStrtofOnHardDecimals) {
    // strtof rounds once to single precision; any text it takes that is no decimal spelling,
    // or whose value lies beyond the float range, is no number here.
    std::mt19937_64 random(3);
    for (int i = 0; i < 300000; ++i) {
        const std::string text = HardDecimal(random);
        char* end = nullptr;
        const float expected = std::strtof(text.c_str(), &end);
        const std::size_t expectedUsed = StartsWithDecimal(text) && std::isfinite(expected)
                                             ? static_cast<std::size_t>(end - text.c_str())
                                             : 0;
        float value = 0.0f;
        ASSERT_EQ(ParseDecimalFloat(text, value), expectedUsed) << text;
        if (expectedUsed > 0) {
            ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " " << value;
        }
    }
}

TEST(ParseLeadingDouble, MatchesStrtodOnHardDecimals) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 300000; ++i) {
        const std::string text = HardDecimal(random);
        char* end = nullptr;
        const double expected = std::strtod(text.c_str(), &end);
        double value = 0.0;
        ASSERT_EQ(ParseLeadingDouble(text, value), end != text.c_str()) << text;
        // NaN is left out because its sign and payload bits need not agree between two readers.
        // Infinities are still compared.
        if (end != text.c_str() && !std::isnan(expected)) {
            ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " " << value;
        }
    }
}

TEST(LeadingDigitsInt, ConvertsLikeAtoi) {
    struct Case {
        const char* text;
        int value;
    };
    // The large values follow an atoi that narrows a 64-bit result to its low 32 bits: 4294967297
    // is 2^32 + 1 and leaves 1. Beyond 64 bits the value is first clamped; the largest one has all
    // low bits set, giving -1, and the smallest has none, giving 0.
    const Case cases[] = {
        {"12345", 12345},
        {"1.5e6", 1},
        {"abc", 0},
        {"-42x", -42},
        {"+7", 7},
        {" \t9", 9},
        {"", 0},
        {"- 5", 0},
        {"4294967297", 1},
        {"99999999999999999999", -1},
        {"-99999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LeadingDigitsInt(c.text), c.value) << c.text;
    std::mt19937_64 random(9);
    // Up to five pieces are joined, so signs and spaces also fall between digits, and two long
    // pieces together, as 42949672964294967296, exceed 64 bits.
    const char* pieces[] = {"-",          "+",          " ", "0", "7", "99999",
                            "2147483647", "4294967296", "x", ".", "e3"};
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        for (int n = static_cast<int>(random() % 6); n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        ASSERT_EQ(LeadingDigitsInt(text), std::atoi(text.c_str())) << text;
    }
}

}  // namespace
}  // namespace arraycnv
