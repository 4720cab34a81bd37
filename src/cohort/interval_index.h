#ifndef ARRAYCNV_COHORT_INTERVAL_INDEX_H
#define ARRAYCNV_COHORT_INTERVAL_INDEX_H

#include <cstddef>
#include <vector>

namespace arraycnv {

// Intervals of chromosomes (0-based, end exclusive), each with an ID, found by overlap:
// a sorted list with the running greatest end, so that a query walks back from the query's
// end only as far as an interval can still reach into it.
class IntervalIndex {
public:
    void add(int chr, long long begin, long long end, std::size_t id);
    // Sorts the intervals added; call once after the last add() and before any query.
    void build();
    // IDs of the intervals that share at least one base with [begin, end) on chr, by start.
    std::vector<std::size_t> overlapping(int chr, long long begin, long long end) const;

private:
    struct Entry {
        int chr;
        long long begin;
        long long end;
        std::size_t id;
    };
    std::vector<Entry> entries_;
    std::vector<long long> reach_;  // greatest end of the entries of its chromosome up to here
};

// Bases of [begin, end) that the union of intervals (0-based, end exclusive) covers.
long long CoveredBases(long long begin, long long end,
                       std::vector<std::pair<long long, long long>> intervals);

}  // namespace arraycnv

#endif
