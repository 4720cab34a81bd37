#include "convert/number_format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace arraycnv {

void AppendSignalText(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "NaN";
        return;
    }
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    // The shortest text reads back exactly when rounded straight to single precision; going
    // through double first can land on a midpoint between two floats and round the other way.
    double parsed = 0.0;
    std::from_chars(text, end, parsed);
    if (static_cast<float>(parsed) != value)
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9).ptr;
    out.append(text, end);
}

std::string FrequencyText(double value) {
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(static_cast<const char*>(text), end);
}

}  // namespace arraycnv
