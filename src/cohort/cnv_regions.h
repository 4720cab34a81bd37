#ifndef ARRAYCNV_COHORT_CNV_REGIONS_H
#define ARRAYCNV_COHORT_CNV_REGIONS_H

#include <cstddef>
#include <vector>

#include "cohort/call_set.h"

namespace arraycnv {

// A CNV of a cohort: calls of many samples, each with ends of its own, taken as one region.
struct CnvRegion {
    int chr = 0;
    bool loss = true;                  // losses (copy number 0 and 1) and gains are clustered apart
    long long start = 0;               // median of the members' starts
    long long end = 0;                 // median of the members' ends (at least start)
    long long spanStart = 0;           // least start of a member
    long long spanEnd = 0;             // greatest end of a member
    std::vector<std::size_t> members;  // indices of the calls, by start
};

// Median of values (the lower of the middle two for an even count); values not empty.
long long MedianPosition(std::vector<long long> values);

// Clusters calls into regions per chromosome and direction: in order of start, a call joins
// the first open region whose median extent it overlaps reciprocally by at least minOverlap
// (ReciprocalOverlap), else starts a region of its own. Then, until nothing changes, a
// region of fragments folds into a larger one of its chromosome and direction: one with fewer
// members, each within the larger region's span and overlapping one of its calls by at least
// minOverlap. The larger region keeps its median extent; members unite and the span widens.
// Regions come sorted by chromosome, start and end; losses before gains at equal ends.
std::vector<CnvRegion> ClusterRegions(const std::vector<Call>& calls, double minOverlap);

}  // namespace arraycnv

#endif
