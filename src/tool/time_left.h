#ifndef ARRAYCNV_TOOL_TIME_LEFT_H
#define ARRAYCNV_TOOL_TIME_LEFT_H

#include <cstdint>
#include <string>

namespace arraycnv {

// Seconds still needed for total units of work when done of them took elapsed seconds, at the
// same pace; negative when that cannot be told yet (nothing done, or no known total).
double SecondsLeft(double elapsed, std::int64_t done, std::int64_t total);

// A duration as a clock shows it, rounded up to whole seconds: "0:07", "12:30", "1:05:00".
std::string ClockText(double seconds);

}  // namespace arraycnv

#endif
