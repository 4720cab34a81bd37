/*
 * Turns a region typed by the user into a window and collects the markers of a window from an
 * intensity store. A window comes from ParseRegion, or from a call that ContextWindow widens, and
 * PointsInWindow then picks the points to draw in it. Nothing is kept between calls.
 */
#include "plot/plot_inputs.h"

#include <algorithm>
#include <charconv>

#include "text_io/input_error.h"
#include "store/missing_lrr.h"

namespace arraycnv {
namespace {

// Drops every comma first, so "1,000" gives 1000. The number must fill the rest of the text:
// "12kb", a leading space, empty text and an overflow all fail.
bool ParseNumber(std::string text, long long& value) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

GenomeWindow ParseRegion(const std::string& text, int autosomes) {
    const auto bad = [&text, autosomes] {
        return InputError("Region '" + text +
                          "' is not of the form <chr>:<start>-<end> on "
                          "chromosomes 1-" +
                          std::to_string(autosomes) + ", X or Y");
    };
    const std::size_t colon = text.find(':');
    // Searching from the colon on skips a dash before it. In "3:1000-2000" the colon is at 1 and
    // the dash at 6, so the start is the four characters from 2.
    const std::size_t dash = text.find('-', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dash == std::string::npos) throw bad();
    GenomeWindow window;
    window.chr = ChromosomeNumberOfLabel(std::string_view(text).substr(0, colon));
    if (window.chr == 0 || (!IsSexChromosome(window.chr) && window.chr > autosomes) ||
        !ParseNumber(text.substr(colon + 1, dash - colon - 1), window.start) ||
        !ParseNumber(text.substr(dash + 1), window.end) || window.start > window.end)
        throw bad();
    return window;
}

SignalPoints PointsInWindow(const Intensity& store, const GenomeWindow& window) {
    SignalPoints points;
    const int chr = window.chr;
    if (chr < 1 || chr > store.autosomes) return points;  // a chromosome the map does not hold
    // LRR and BAF are flat over all chromosomes, while markerPosition counts from 0 within each;
    // the offset joins the two.
    const int offset = store.chrStart[chr];
    for (int i = 0; i < store.markerCount[chr]; ++i) {
        const long long position = store.markerPosition[chr][i];
        // Skips rather than stops, so the result does not depend on sorted positions.
        if (position < window.start || position > window.end) continue;
        const float lrr = store.LRR[offset + i];
        if (!IsPresentLrr(lrr)) continue;
        points.position.push_back(position);
        points.lrr.push_back(lrr);
        points.baf.push_back(store.BAF[offset + i]);
    }
    return points;
}

GenomeWindow ContextWindow(const GenomeWindow& call, long long minFlank) {
    const long long flank = std::max(call.end - call.start + 1, minFlank);
    // The start is held at 0, the end is not limited. A call 1000-2000 with minFlank 100000 gives
    // 0-102000.
    return GenomeWindow{call.chr, std::max(0LL, call.start - flank), call.end + flank};
}

}  // namespace arraycnv
