/*
 * Joins neighbouring calls of a sample in one pass over sorted indices. Sorting brings calls of
 * one sample, chromosome and copy number together by start, so only the last merged call can take
 * in the next one. Absorb widens that call, and a final sort restores input order.
 */
#include "cohort/call_merge.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace arraycnv {
namespace {

// The greater of two values of which either may be NaN (a field the file does not have).
double GreaterOf(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}
double LesserOf(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}

bool SameGroup(const Call& a, const Call& b) {
    return a.sample == b.sample && a.chr == b.chr && a.copies == b.copies;
}

// The parts come in order of start, so into already has the least start and first marker; only the
// end can move.
void Absorb(MergedCall& into, const Call& part) {
    Call& c = into.call;
    if (part.end > c.end) {
        c.end = part.end;
        c.lastMarker = part.lastMarker;
        c.lastIndex = part.lastIndex;
    }
    c.score = GreaterOf(c.score, part.score);
    c.secondScore = GreaterOf(c.secondScore, part.secondScore);
    c.qual = GreaterOf(c.qual, part.qual);
    c.p = LesserOf(c.p, part.p);
    // Relies on lastIndex being updated above. Indices 10-19 and 22-30 give 21 markers, counting
    // the two in the gap, where adding the parts gives 19.
    c.markers = c.firstIndex > 0 ? c.lastIndex - c.firstIndex + 1 : c.markers + part.markers;
    ++into.parts;
}

}  // namespace

std::vector<MergedCall> MergeCalls(const std::vector<Call>& calls, double gapShare) {
    std::vector<std::size_t> order(calls.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
        const Call& a = calls[i];
        const Call& b = calls[j];
        return std::tie(a.sample, a.chr, a.copies, a.start, a.end) <
               std::tie(b.sample, b.chr, b.copies, b.start, b.end);
    });
    std::vector<std::pair<std::size_t, MergedCall>>
        merged;  // with the input index of the first part
    for (std::size_t i : order) {
        const Call& call = calls[i];
        if (!merged.empty()) {
            MergedCall& last = merged.back().second;
            // With a gapShare of 0.05, 100-199 and 210-309 have gap 10 and span 210; 10 <= 10.5,
            // so they join.
            const long long gap = call.start - last.call.end - 1;
            const long long span = std::max(last.call.end, call.end) - last.call.start + 1;
            if (SameGroup(last.call, call) &&
                static_cast<double>(gap) <= gapShare * static_cast<double>(span)) {
                Absorb(last, call);
                continue;
            }
        }
        merged.push_back({i, MergedCall{call, 1}});
    }
    // The first part is the one with the least start, so a joined call takes that part's place
    // even if another part came earlier in the input.
    std::sort(merged.begin(), merged.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<MergedCall> out;
    out.reserve(merged.size());
    for (auto& [index, call] : merged) out.push_back(std::move(call));
    return out;
}

}  // namespace arraycnv
