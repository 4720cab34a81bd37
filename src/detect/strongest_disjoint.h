#ifndef ARRAYCNV_DETECT_STRONGEST_DISJOINT_H
#define ARRAYCNV_DETECT_STRONGEST_DISJOINT_H

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace arraycnv {

// Visits calls by strength, highest first and in the given order on ties, keeping each that
// overlaps none kept before; returns the kept calls sorted by before. strength(call) gives a
// call's score, overlaps(a, b) whether two calls share a marker, and before(a, b) their order
// of position, which is strict among disjoint calls.
template <typename Call, typename Strength, typename Overlaps, typename Before>
std::vector<Call> StrongestDisjoint(const std::vector<Call>& calls, Strength strength,
                                    Overlaps overlaps, Before before) {
    std::vector<std::size_t> order(calls.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return strength(calls[x]) > strength(calls[y]);
    });
    std::vector<Call> kept;
    for (const std::size_t i : order) {
        const Call& call = calls[i];
        const bool free = std::none_of(kept.begin(), kept.end(),
                                       [&](const Call& k) { return overlaps(call, k); });
        if (free) kept.push_back(call);
    }
    std::sort(kept.begin(), kept.end(), before);
    return kept;
}

}  // namespace arraycnv

#endif
