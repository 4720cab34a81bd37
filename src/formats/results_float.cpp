#include "formats/results_float.h"

#include <charconv>

namespace arraycnv {

void AppendResultsFloat(std::string& out, float value) {
    // A float widens to double exactly, so this is printf's "%g" of the value, which is what a
    // default stream prints; to_chars does it without the locale and without allocating.
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr;
    out.append(buffer, end);
}

std::string ResultsFloatText(float value) {
    std::string text;
    AppendResultsFloat(text, value);
    return text;
}

}  // namespace arraycnv
