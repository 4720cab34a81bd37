/*
 * Joins the store's marker order with the map's B allele frequencies for the likelihood caller.
 * The map is read into a genome-wide column aligned with the store, NaN marking unknown values;
 * building the markers then turns each autosomal entry into a clamped frequency or -1. Both steps
 * use the same genome-wide index, chromosome start plus index within the chromosome.
 */
#include "hmm/hmm_markers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "text_io/input_error.h"
#include "text_io/number_text.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// Staying off 0 and 1 leaves each genotype some weight in the BAF mixtures, and FrequencyClasses
// relies on never seeing 0.
constexpr double kLowestFrequency = 0.001;
constexpr double kHighestFrequency = 0.999;

}  // namespace

// NaN fails both comparisons and so gives -1 without a test of its own. A p of 0 becomes 0.001,
// while 1.2 gives -1.
double MarkerFrequency(std::string_view name, double p) {
    const bool genotyped = !name.starts_with("cn") && p >= 0.0 && p <= 1.0;
    return genotyped ? std::clamp(p, kLowestFrequency, kHighestFrequency) : -1.0;
}

HmmMarkers MakeHmmMarkers(const Intensity& store, const std::vector<double>& pfb) {
    HmmMarkers markers;
    // Slots 0 to autosomes + 1: the last one is the end of the last autosome.
    markers.chrStart.assign(store.chrStart.data(), store.chrStart.data() + store.autosomes + 2);
    const int total = store.markerTotal();
    markers.position.resize(total, 0);
    markers.frequency.resize(total, 0.0);
    for (int c = 1; c <= store.autosomes; ++c) {
        for (int i = 0; i < store.markerCount[c]; ++i) {
            const int g = store.chrStart[c] + i;
            markers.position[g] = store.markerPosition[c][i];
            markers.frequency[g] = MarkerFrequency(store.markerName[c][i],
                                                   pfb[static_cast<std::size_t>(g)]);
        }
    }
    return markers;
}

std::vector<double> ReadMapFrequencies(const std::string& path, const Intensity& store) {
    // NaN stands until a line supplies a number, and MarkerFrequency later maps it to -1.
    std::vector<double> pfb(static_cast<std::size_t>(store.markerTotal()),
                            std::numeric_limits<double>::quiet_NaN());
    LineScanner lines;
    if (!lines.open(path)) throw InputError("MAP file " + path + " could not be opened");
    std::string_view line;
    while (lines.next(line)) {
        // Name, chromosome, position, frequency: all but the position are read.
        std::string_view field[4];
        int got = 0;
        std::size_t i = 0;
        // Stops after the fourth field, so further columns are ignored; a shorter line leaves got
        // below 4 and is skipped.
        while (got < 4) {
            while (i < line.size() && IsSpace(line[i])) ++i;
            if (i == line.size()) break;
            std::size_t j = i;
            while (j < line.size() && !IsSpace(line[j])) ++j;
            field[got++] = line.substr(i, j - i);
            i = j;
        }
        // A record whose frequency is no number is one the store skipped.
        if (got < 4 || !StartsWithDecimal(field[3])) continue;
        const MarkerPlace* place = store.markerPlace.find(field[0]);
        if (place == nullptr) continue;
        // A line of another chromosome (one the store left out) is not the kept marker's.
        const auto label = store.chrNumberOfLabel.find(std::string(field[1]));
        if (label == store.chrNumberOfLabel.end() || label->second != place->chr) continue;
        double value = 0.0;
        const char* begin = field[3].data();
        // std::from_chars does not accept a leading plus sign.
        if (*begin == '+') ++begin;
        const auto parsed = std::from_chars(begin, field[3].data() + field[3].size(), value);
        const std::size_t g = static_cast<std::size_t>(store.chrStart[place->chr] + place->index);
        // Assigned even when parsing fails or gives an infinity, so a later line for the same
        // marker replaces an earlier number with NaN.
        pfb[g] = parsed.ec == std::errc() && std::isfinite(value)
                     ? value
                     : std::numeric_limits<double>::quiet_NaN();
    }
    return pfb;
}

}  // namespace arraycnv
