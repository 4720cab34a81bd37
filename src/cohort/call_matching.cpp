/*
 * Finds which calls have a counterpart in a second list. Interval indexes narrow the candidates by
 * sample, direction and position, and ReciprocalOverlap then decides on each.
 */
#include "cohort/call_matching.h"

#include <algorithm>
#include <map>
#include <string>

#include "cohort/interval_index.h"

namespace arraycnv {

double ReciprocalOverlap(const Call& a, const Call& b) {
    if (a.chr != b.chr) return 0.0;
    // Both ends are inclusive, hence the + 1: 100-199 and 150-249 share 50 bases of 100, giving
    // 0.5.
    const long long shared = std::min(a.end, b.end) - std::max(a.start, b.start) + 1;
    if (shared <= 0) return 0.0;
    return static_cast<double>(shared) / static_cast<double>(std::max(a.length(), b.length()));
}

std::vector<bool> MatchedCalls(const std::vector<Call>& calls, const std::vector<Call>& others,
                               double minOverlap) {
    // One index per sample and direction; chromosomes are kept apart by the index itself.
    std::map<std::pair<std::string, bool>, IntervalIndex> indexes;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const Call& o = others[i];
        // The index takes half-open intervals, so start drops by one here and in the query below.
        // The stored i leads back to others.
        indexes[{o.sample, IsLossCall(o)}].add(o.chr, o.start - 1, o.end, i);
    }
    // Every interval must be added before build, and build must precede the queries.
    for (auto& [key, index] : indexes) index.build();
    std::vector<bool> matched(calls.size(), false);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        const auto found = indexes.find({c.sample, IsLossCall(c)});
        if (found == indexes.end()) continue;
        for (std::size_t j : found->second.overlapping(c.chr, c.start - 1, c.end))
            if (ReciprocalOverlap(c, others[j]) >= minOverlap) {
                matched[i] = true;
                break;
            }
    }
    return matched;
}

}  // namespace arraycnv
