#ifndef ARRAYCNV_COHORT_CALL_MATCHING_H
#define ARRAYCNV_COHORT_CALL_MATCHING_H

#include <vector>

#include "cohort/call_set.h"

namespace arraycnv {

// Bases two calls share divided by the length of the longer: at least r when each covers at
// least r of the other (reciprocal overlap). 0 for calls of other chromosomes.
double ReciprocalOverlap(const Call& a, const Call& b);

// For every call of `calls`, whether `others` holds a call of the same sample, chromosome and
// direction (loss or gain) that overlaps it reciprocally by at least minOverlap.
std::vector<bool> MatchedCalls(const std::vector<Call>& calls, const std::vector<Call>& others,
                               double minOverlap);

}  // namespace arraycnv

#endif
