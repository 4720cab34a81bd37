#include "cohort/cnv_regions.h"

#include <algorithm>
#include <iterator>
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

// Calls in the order regions take them: chromosome, losses before gains, start, end.
struct CallOrder {
    const std::vector<Call>& calls;
    bool operator()(std::size_t a, std::size_t b) const { return key(a) < key(b); }
    std::tuple<int, bool, long long, long long, std::size_t> key(std::size_t i) const {
        return std::make_tuple(calls[i].chr, !IsLossCall(calls[i]), calls[i].start, calls[i].end,
                               i);
    }
};

// Whether small holds partial calls of big's CNV that seeded a region of their own before the
// longer calls came: fewer members, and each lies within big's span and overlaps one of big's
// calls reciprocally by at least minOverlap. A short CNV nested in a long one overlaps its
// calls by less and stays apart.
bool FragmentsOf(const CnvRegion& small, const CnvRegion& big, const std::vector<Call>& calls,
                 double minOverlap) {
    if (small.members.size() >= big.members.size()) return false;
    return std::all_of(small.members.begin(), small.members.end(), [&](std::size_t m) {
        const Call& call = calls[m];
        if (call.start < big.spanStart || call.end > big.spanEnd) return false;
        return std::any_of(big.members.begin(), big.members.end(), [&](std::size_t n) {
            return ReciprocalOverlap(call, calls[n]) >= minOverlap;
        });
    });
}

// Unites regions a and b, one holding the other's fragments, into a: members in call order,
// the span widened, and the larger region's median extent kept, since fragments, each short
// of an end, would pull it off the CNV.
void Fold(CnvRegion& a, const CnvRegion& b, const std::vector<Call>& calls) {
    const CnvRegion& big = a.members.size() > b.members.size() ? a : b;
    const long long start = big.start, end = big.end;
    std::vector<std::size_t> united;
    std::merge(a.members.begin(), a.members.end(), b.members.begin(), b.members.end(),
               std::back_inserter(united), CallOrder{calls});
    a.members = std::move(united);
    UpdateEnds(a, calls);
    a.start = start;
    a.end = end;
}

// One pass over the regions (sorted by chromosome, direction and span start, which it keeps),
// folding each region's fragments into it; whether anything was folded.
bool FoldFragments(std::vector<CnvRegion>& regions, const std::vector<Call>& calls,
                   double minOverlap) {
    bool folded = false;
    for (std::size_t i = 0; i < regions.size(); ++i)
        for (std::size_t j = i + 1; j < regions.size();) {
            CnvRegion& a = regions[i];
            const CnvRegion& b = regions[j];
            if (b.chr != a.chr || b.loss != a.loss || b.spanStart > a.spanEnd) break;
            if (!FragmentsOf(a, b, calls, minOverlap) && !FragmentsOf(b, a, calls, minOverlap)) {
                ++j;
                continue;
            }
            Fold(a, b, calls);  // a's span start, the lesser, stays: the order holds
            regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
            folded = true;
        }
    return folded;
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
    std::sort(order.begin(), order.end(), CallOrder{calls});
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
    // Regions were opened in order of their first calls, so by span start, as folding needs.
    while (FoldFragments(regions, calls, minOverlap)) {
    }
    std::stable_sort(regions.begin(), regions.end(), [](const CnvRegion& a, const CnvRegion& b) {
        return std::tie(a.chr, a.start, a.end, b.loss) < std::tie(b.chr, b.start, b.end, a.loss);
    });
    return regions;
}

}  // namespace arraycnv
