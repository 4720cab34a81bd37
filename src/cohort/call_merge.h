#ifndef ARRAYCNV_COHORT_CALL_MERGE_H
#define ARRAYCNV_COHORT_CALL_MERGE_H

#include <vector>

#include "cohort/call_set.h"

namespace arraycnv {

// A call after merging: one call of the input, or several joined into one.
struct MergedCall {
    Call call;      // a joined call's fields; the input call itself when parts is 1
    int parts = 1;  // calls joined into it
};

// Joins calls of one sample, chromosome and copy number whose gap (bases between the end of
// one and the start of the next, negative for calls that overlap) is at most gapShare of the
// length they span together, over and over, in order of start: a call joined widens the
// span the next one is measured against. A joined call runs from the first part's start and
// first marker to the greatest end and its marker; it takes the greatest score, second score
// and QUAL of its parts and the least p (the strongest part's evidence), the first part's
// type and qc; its markers are those from its first to its last marker where the calls give
// marker indices (results files), else the parts' markers added. Calls come out in order of
// their first part in the input.
std::vector<MergedCall> MergeCalls(const std::vector<Call>& calls, double gapShare);

}  // namespace arraycnv

#endif
