/*
 * Pins the exact text of a sample's quality line, where median comes before spread, and the spread
 * limit that decides whether the sample is called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pipeline/quality_line.h"
#include "detect/sample_calling.h"

namespace arraycnv {
namespace {

TEST(QualityLine, FiguresUseTheDefaultFloatFormat) {
    struct Case {
        float median, sd;
        const char* line;
    };
    // Six significant digits are kept, so 1234567 becomes 1.23457e+06, and a NaN keeps its sign.
    const Case cases[] = {
        {-0.125f, 0.2f, "S7\t-0.125\t0.2\n"},
        {0.0f, 1.0f, "S7\t0\t1\n"},
        {1.0f / 3.0f, 2e-05f, "S7\t0.333333\t2e-05\n"},
        {1234567.0f, std::numeric_limits<float>::quiet_NaN(), "S7\t1.23457e+06\tnan\n"},
        {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::quiet_NaN(),
         "S7\t-inf\t-nan\n"},
    };
    for (const Case& c : cases) {
        Vector<float> quality(2, 0.0f);
        quality[0] = c.median;
        quality[1] = c.sd;
        EXPECT_EQ(QualityLine("S7", quality), c.line);
    }
}

TEST(QualityGate, OnlySpreadsStrictlyBelowOneHalfAreCalled) {
    EXPECT_FALSE(PassesQualityGate(0.5f));
    EXPECT_TRUE(PassesQualityGate(std::nextafter(0.5f, 0.0f)));
    // NaN compares false with every number, so a gate rewritten as !(sd >= 0.5) would let it pass.
    EXPECT_FALSE(PassesQualityGate(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(PassesQualityGate(std::numeric_limits<float>::infinity()));
}

}  // namespace
}  // namespace arraycnv
