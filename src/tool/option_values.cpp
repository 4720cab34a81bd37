/*
 * Fetches option values from the command line and converts them, turning each failure into a
 * UsageError. A caller asks more() before take(), which does not check the end itself, then passes
 * the text from value() to the function for the wanted type.
 */
#include "tool/option_values.h"

#include <sstream>

#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

template <typename T>
[[noreturn]] void BadValue(std::string_view flag, std::string_view text, const char* kind, T min,
                           T max) {
    // A stream lets one template print both int and double bounds.
    std::ostringstream message;
    message << "option " << flag << ": expected " << kind << " in [" << min << ", " << max
            << "], got " << QuoteToken(text);
    throw UsageError(message.str());
}

}  // namespace

std::string_view OptionCursor::value(std::string_view flag) {
    // Whatever argument follows is taken, even one that looks like another option.
    if (next_ >= argc_) throw UsageError("option " + std::string(flag) + " needs a value");
    return argv_[next_++];
}

int IntValue(std::string_view flag, std::string_view text, int min, int max) {
    int value = 0;
    // A number too large for int already fails in ParseInt and gets the same message as one
    // outside the range.
    if (!ParseInt(text, value) || value < min || value > max)
        BadValue(flag, text, "an integer", min, max);
    return value;
}

double DoubleValue(std::string_view flag, std::string_view text, double min, double max) {
    double value = 0.0;
    // Written so that NaN fails the range test.
    if (!ParseDouble(text, value) || !(value >= min && value <= max))
        BadValue(flag, text, "a number", min, max);
    return value;
}

std::uint64_t Uint64Value(std::string_view flag, std::string_view text) {
    std::uint64_t value = 0;
    // A minus sign is not accepted for an unsigned type, so -1 fails here instead of wrapping
    // round.
    if (!ParseUint64(text, value))
        throw UsageError("option " + std::string(flag) + ": expected a non-negative integer, got " +
                         QuoteToken(text));
    return value;
}

}  // namespace arraycnv
