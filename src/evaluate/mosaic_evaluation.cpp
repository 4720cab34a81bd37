/*
 * Scores mosaic calls against planted events and prints the result. ScoreMosaicCalls makes one
 * pass over the truth, which picks the best call for each event and fills the groups, and then one
 * over the calls, which counts those that hit nothing. The second pass depends on the set of
 * samples with events gathered in the first. The two writers format the same MosaicScore, one for
 * reading and one as TSV, and print a ratio or median that has no found events behind it as not a
 * number.
 */
#include "evaluate/mosaic_evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace arraycnv {
namespace {

// Shared length of two inclusive ranges, 0 when they are apart: 100-200 and 150-300 give 200 - 150
// + 1 = 51. The cast makes the whole subtraction run in 64 bits.
long long Overlap(int aStart, int aEnd, int bStart, int bEnd) {
    return std::max(0LL,
                    static_cast<long long>(std::min(aEnd, bEnd)) - std::max(aStart, bStart) + 1);
}

bool SameType(const MosaicTruthRow& truth, MosaicType called) {
    // A roh call has no truth type of its own name to match here; it is right for a cnloh event in
    // nearly all cells, so at fraction 0.95 but not at 0.85.
    if (called == MosaicType::Roh) return truth.type == "cnloh" && truth.fraction >= 0.9;
    return truth.type == MosaicTypeName(called);
}

// Takes a copy because it sorts. The test for empty input also protects n / 2 - 1 below from
// wrapping around. For 0.01, 0.02, 0.04 and 0.10 the result is the mean of the middle two, 0.03.
double Median(std::vector<double> values) {
    if (values.empty()) return std::nan("");
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

MosaicScore ScoreMosaicCalls(const std::vector<MosaicTruthRow>& truth,
                             const std::vector<MosaicTableRow>& calls,
                             const std::optional<std::set<std::string>>& samples) {
    auto counted = [&](const std::string& id) { return !samples || samples->count(id) > 0; };
    using Key = std::tuple<std::string, int, double>;
    // Both maps share the key, and the ordered map yields the groups by type, length and fraction.
    // Fractions are compared exactly, so events fall together only when their values are equal.
    std::map<Key, MosaicGroupScore> groups;
    std::map<Key, std::vector<double>> errors;
    std::set<std::string> withEvents;
    for (const MosaicTruthRow& t : truth) {
        if (!counted(t.sample)) continue;
        withEvents.insert(t.sample);
        // Rounding puts events of slightly different length in one group: 10,030,000 bp is 100.3
        // units, rounds to 100 and is stored as 10,000,000.
        const int length = static_cast<int>(std::lround((t.end - t.start + 1) / 1e5) * 100000);
        const Key key{t.type, length, t.fraction};
        MosaicGroupScore& g = groups[key];
        g.type = t.type;
        g.lengthBp = length;
        g.fraction = t.fraction;
        ++g.events;
        const MosaicTableRow* best = nullptr;
        long long bestOverlap = 0;
        for (const MosaicTableRow& c : calls) {
            if (c.sample != t.sample || c.event.chr != t.chr) continue;
            const long long overlap = Overlap(c.event.start, c.event.end, t.start, t.end);
            // The strict comparison starting from 0 ignores calls that miss the event and keeps
            // the earlier call on a tie.
            if (overlap > bestOverlap) {
                bestOverlap = overlap;
                best = &c;
            }
        }
        // Only the single best call counts, so two calls that each cover half of an event do not
        // find it. The share is of the event's length alone: a call far longer than the event
        // still finds it. An event that fails here stays in events but adds no error.
        if (best == nullptr || bestOverlap < kMosaicCoverage * (t.end - t.start + 1)) continue;
        ++g.found;
        if (SameType(t, best->event.type)) ++g.typeRight;
        errors[key].push_back(std::fabs(best->event.cellFraction - t.fraction));
    }
    MosaicScore score;
    for (auto& [key, g] : groups) {
        // For a group with nothing found, errors[key] makes an empty list and the median becomes
        // not a number.
        g.medianFractionError = Median(errors[key]);
        score.groups.push_back(g);
    }
    for (const MosaicTableRow& c : calls) {
        if (!counted(c.sample)) continue;
        ++score.calls;
        // One shared base is enough here, unlike the coverage asked for above, so a call over a
        // tenth of an event neither finds it nor counts as false.
        const bool overlapsTruth = std::any_of(
            truth.begin(), truth.end(), [&](const MosaicTruthRow& t) {
                return t.sample == c.sample && t.chr == c.event.chr &&
                       Overlap(c.event.start, c.event.end, t.start, t.end) > 0;
            });
        if (!overlapsTruth) ++score.falseCalls;
        if (samples && withEvents.count(c.sample) == 0) ++score.callsInEventFreeSamples;
    }
    // Goes through the list and not the calls, so event-free samples without any call are counted
    // too and the rate per sample is not overstated.
    if (samples)
        for (const std::string& id : *samples)
            if (withEvents.count(id) == 0) ++score.eventFreeSamples;
    return score;
}

void WriteMosaicScore(std::ostream& out, const MosaicScore& score) {
    char line[200];
    out << "type    length_mb  fraction  events  found  sensitivity  type_right  cf_error\n";
    // A group exists only once an event was put into it, so dividing by events is sound; found can
    // be 0 and is tested first.
    for (const MosaicGroupScore& g : score.groups) {
        std::snprintf(line, sizeof line, "%-7s %9.1f  %8.3f  %6d  %5d  %11.3f  %10.3f  %8.3f\n",
                      g.type.c_str(), g.lengthBp / 1e6, g.fraction, g.events, g.found,
                      static_cast<double>(g.found) / g.events,
                      g.found > 0 ? static_cast<double>(g.typeRight) / g.found : std::nan(""),
                      g.medianFractionError);
        out << line;
    }
    out << "calls " << score.calls << ", overlapping no planted event " << score.falseCalls;
    // Without a sample list the count is 0, so this test drops the clause and also keeps the
    // division from having a zero divisor.
    if (score.eventFreeSamples > 0) {
        std::snprintf(line, sizeof line, "%.3f",
                      static_cast<double>(score.callsInEventFreeSamples) / score.eventFreeSamples);
        out << "; in the " << score.eventFreeSamples << " samples without events "
            << score.callsInEventFreeSamples << " (" << line << " per sample)";
    }
    out << "\n";
}

void WriteMosaicScoreTsv(std::ostream& out, const MosaicScore& score) {
    out << "type\tlength_bp\tcell_fraction\tevents\tfound\tsensitivity\ttype_right\t"
           "cf_median_abs_error\n";
    char line[200];
    for (const MosaicGroupScore& g : score.groups) {
        // Lengths stay in base pairs and figures get four decimals, where the printed table shows
        // megabases and three.
        std::snprintf(line, sizeof line, "%s\t%d\t%.4f\t%d\t%d\t%.4f\t%.4f\t%.4f\n", g.type.c_str(),
                      g.lengthBp, g.fraction, g.events, g.found,
                      static_cast<double>(g.found) / g.events,
                      g.found > 0 ? static_cast<double>(g.typeRight) / g.found : std::nan(""),
                      g.medianFractionError);
        out << line;
    }
}

}  // namespace arraycnv
