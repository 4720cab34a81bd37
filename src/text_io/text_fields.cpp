/*
 * Turns pieces of text into numbers and lines into pieces. The four parsers share one template
 * that accepts a token only when the conversion uses all of it, and the splitters fill a vector
 * the caller can reuse from line to line. The pieces are views, so they hold only as long as the
 * text behind the line does.
 */
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <charconv>
#include <cmath>

namespace arraycnv {
namespace {

template <typename T>
bool ParseWhole(std::string_view token, T& value) {
    // Parsing into a local keeps the caller's value intact when the token fails, be it through
    // trailing text as in 12x or a number out of range for T.
    T parsed{};
    const char* end = token.data() + token.size();
    auto [stop, ec] = std::from_chars(token.data(), end, parsed);
    if (token.empty() || ec != std::errc() || stop != end) return false;
    value = parsed;
    return true;
}

}  // namespace

bool ParseInt(std::string_view token, int& value) { return ParseWhole(token, value); }
bool ParseUint64(std::string_view token, std::uint64_t& value) { return ParseWhole(token, value); }
bool ParseFloat(std::string_view token, float& value) { return ParseWhole(token, value); }
bool ParseDouble(std::string_view token, double& value) { return ParseWhole(token, value); }

bool IsMissingToken(std::string_view token) {
    return token == "NA" || token == "NaN" || token == "nan" || token == ".";
}

void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
}

void SplitTabs(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t begin = 0;
    // Closes the field that ends at this tab and starts the next one behind it, so tabs must be
    // passed in ascending order.
    auto cut = [&](std::size_t tab) {
        fields.push_back(line.substr(begin, tab - begin));
        begin = tab + 1;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, one bit per tab: a sample file has millions of short fields,
    // where a branch per byte or a library call per field costs more than the rest of the read.
    const __m128i tab = _mm_set1_epi8('\t');
    for (; i + 16 <= line.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
        // Clearing the lowest set bit each round visits the tabs from left to right: a mask of
        // binary 100100 gives offsets 2 and 5.
        for (unsigned tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tab)));
             tabs != 0; tabs &= tabs - 1)
            cut(i + static_cast<std::size_t>(std::countr_zero(tabs)));
    }
#endif
    // Handles the last bytes, fewer than sixteen, or the whole line without SSE2.
    for (; i < line.size(); ++i)
        if (line[i] == '\t') cut(i);
    // The rest is a field even when empty, so n tabs give n + 1 fields and an empty line gives
    // one.
    fields.push_back(line.substr(begin));
}

bool ParsePositiveDouble(std::string_view token, double& value) {
    // The conversion accepts inf as a number, which only the isfinite test turns away.
    return ParseDouble(token, value) && std::isfinite(value) && value > 0.0;
}

void AppendShortestDouble(std::string& out, double value) {
    // The shortest form of a double needs at most 24 characters, so the conversion cannot run out
    // of room.
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace arraycnv
