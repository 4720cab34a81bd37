/*
 * Pins the estimate of the time left and its clock text.
 */
#include "tool/time_left.h"

#include <gtest/gtest.h>

namespace arraycnv {
namespace {

TEST(TimeLeft, PaceSoFarAndClockText) {
    EXPECT_LT(SecondsLeft(10, 0, 100), 0);  // nothing done: not known
    EXPECT_LT(SecondsLeft(10, 5, -1), 0);   // no known total
    // 25 items in 10 seconds are 0.4 seconds each, so the other 75 take 30.
    EXPECT_EQ(SecondsLeft(10, 25, 100), 30);
    EXPECT_EQ(SecondsLeft(10, 120, 100), 0);
    struct Case {
        double seconds;
        const char* text;
    };
    // Part seconds round up, so 3599.5 becomes a full hour.
    const Case cases[] = {{-3, "0:00"},   {0, "0:00"},         {6.2, "0:07"},
                          {750, "12:30"}, {3599.5, "1:00:00"}, {3900, "1:05:00"}};
    for (const Case& c : cases) EXPECT_EQ(ClockText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace arraycnv
