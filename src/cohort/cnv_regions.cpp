#include "cohort/cnv_regions.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "cohort/call_matching.h"

namespace arraycnv {
namespace {

// The region's median extent as a call, for the overlap test.
Call Extent(const CnvRegion& region) {
    Call c;
    c.chr = region.chr;
    c.start = region.start;
    c.end = region.end;
    return c;
}

void UpdateEnds(CnvRegion& region, const std::vector<Call>& calls) {
    std::vector<long long> starts, ends;
    for (std::size_t m : region.members) {
        starts.push_back(calls[m].start);
        ends.push_back(calls[m].end);
    }
    region.start = MedianPosition(starts);
    region.end = std::max(region.start, MedianPosition(ends));
    region.spanStart = *std::min_element(starts.begin(), starts.end());
    region.spanEnd = *std::max_element(ends.begin(), ends.end());
}

}  // namespace

long long MedianPosition(std::vector<long long> values) {
    const std::size_t middle = (values.size() - 1) / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    return values[middle];
}

std::vector<CnvRegion> ClusterRegions(const std::vector<Call>& calls, double minOverlap) {
    std::vector<std::size_t> order(calls.size());
    std::iota(order.begin(), order.end(), 0);
    auto key = [&](std::size_t i) {
        return std::make_tuple(calls[i].chr, !IsLossCall(calls[i]), calls[i].start, calls[i].end);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    std::vector<CnvRegion> regions;
    std::size_t open = 0;  // regions before this end before the current call starts
    for (std::size_t i : order) {
        const Call& call = calls[i];
        const bool loss = IsLossCall(call);
        if (open < regions.size() && (regions[open].chr != call.chr || regions[open].loss != loss))
            open = regions.size();
        while (open < regions.size() && regions[open].spanEnd < call.start) ++open;
        CnvRegion* joined = nullptr;
        for (std::size_t r = open; r < regions.size() && !joined; ++r)
            if (ReciprocalOverlap(Extent(regions[r]), call) >= minOverlap) joined = &regions[r];
        if (!joined) {
            regions.push_back({call.chr, loss, call.start, call.end, call.start, call.end, {}});
            joined = &regions.back();
        }
        joined->members.push_back(i);
        UpdateEnds(*joined, calls);
    }
    std::stable_sort(regions.begin(), regions.end(), [](const CnvRegion& a, const CnvRegion& b) {
        return std::tie(a.chr, a.start, a.end, b.loss) < std::tie(b.chr, b.start, b.end, a.loss);
    });
    return regions;
}

}  // namespace arraycnv
