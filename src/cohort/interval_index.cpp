/*
 * Finds which stored intervals overlap a query without scanning a whole chromosome. Entries
 * gathered by add() are sorted by build(), which also fills reach_ in parallel to entries_;
 * overlapping() relies on both, so an add() after build() leaves the two out of step. CoveredBases
 * stands apart and sorts its own copy of the intervals.
 */
#include "cohort/interval_index.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace arraycnv {

void IntervalIndex::add(int chr, long long begin, long long end, std::size_t id) {
    entries_.push_back({chr, begin, end, id});
}

void IntervalIndex::build() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.chr, a.begin, a.end, a.id) < std::tie(b.chr, b.begin, b.end, b.id);
    });
    reach_.resize(entries_.size());
    // The running maximum starts afresh at each chromosome: ends 100, 30, 50 on one chromosome
    // give reaches 100, 100, 100.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        reach_[i] = i > 0 && entries_[i - 1].chr == entries_[i].chr
                        ? std::max(reach_[i - 1], entries_[i].end)
                        : entries_[i].end;
}

std::vector<std::size_t> IntervalIndex::overlapping(int chr, long long begin, long long end) const {
    // The first entry past chr's entries that start before end.
    const auto past = std::lower_bound(entries_.begin(), entries_.end(), std::make_pair(chr, end),
                                       [](const Entry& e, const std::pair<int, long long>& key) {
                                           return std::tie(e.chr, e.begin) <
                                                  std::tie(key.first, key.second);
                                       });
    std::vector<std::size_t> ids;
    for (auto i = static_cast<std::size_t>(past - entries_.begin()); i-- > 0;) {
        const Entry& e = entries_[i];
        // Reaches never fall within a chromosome, so once one is at or before begin, no earlier
        // entry can overlap either.
        if (e.chr != chr || reach_[i] <= begin) break;
        if (e.end > begin) ids.push_back(e.id);
    }
    std::reverse(ids.begin(), ids.end());
    return ids;
}

long long CoveredBases(long long begin, long long end,
                       std::vector<std::pair<long long, long long>> intervals) {
    std::sort(intervals.begin(), intervals.end());
    long long covered = 0;
    long long reached = begin;  // bases before this are counted
    for (const auto& [from, to] : intervals) {
        const long long a = std::max(from, reached);
        const long long b = std::min(to, end);
        // An interval inside the counted part or outside the range gives b <= a and adds nothing.
        if (b > a) {
            covered += b - a;
            reached = b;
        }
    }
    return covered;
}

}  // namespace arraycnv
