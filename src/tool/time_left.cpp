/*
 * Estimates the time left from the average pace so far and formats seconds as clock text.
 */
#include "tool/time_left.h"

#include <cmath>
#include <cstdio>

namespace arraycnv {

double SecondsLeft(double elapsed, std::int64_t done, std::int64_t total) {
    if (done <= 0 || total <= 0 || elapsed < 0) return -1;
    if (done >= total) return 0;
    // 30 s for 20 of 80 units is 1.5 s each, so the other 60 need 90 s.
    return elapsed / static_cast<double>(done) * static_cast<double>(total - done);
}

std::string ClockText(double seconds) {
    const double whole = std::ceil(seconds < 0 ? 0 : seconds);
    // Capped before the cast, which is undefined for a double outside the range; NaN and infinity
    // take the cap too.
    const long long s = whole < 1e15 ? static_cast<long long>(whole) : 999999999999999LL;
    char text[48];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

}  // namespace arraycnv
