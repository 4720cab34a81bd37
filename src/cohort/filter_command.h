#ifndef ARRAYCNV_COHORT_FILTER_COMMAND_H
#define ARRAYCNV_COHORT_FILTER_COMMAND_H

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "cohort/call_set.h"
#include "cohort/interval_index.h"

namespace arraycnv {

// What a call must meet to be kept; every limit is inclusive, and one not given keeps all.
struct CallLimits {
    long long minLength = 0;
    long long maxLength = std::numeric_limits<long long>::max();
    int minMarkers = 0;
    double minScore = -std::numeric_limits<double>::infinity();
    double maxP = std::numeric_limits<double>::infinity();      // a call without p is kept
    double minQual = -std::numeric_limits<double>::infinity();  // a call without QUAL is dropped
    bool qualGiven = false;
    std::set<std::string> types;  // homdel, del, dup; empty: every type
    bool passedOnly = false;      // a calls table's qc verdict must say pass
};

// Regions a call must not lie in: a call is dropped when they cover at least `share` of its
// bases.
struct ExcludedRegions {
    IntervalIndex index;
    std::vector<std::pair<long long, long long>> intervals;  // by id, 0-based, end exclusive
    double share = 0.5;
};

// The type word of a call: homdel (no copy), del (one copy fewer) or dup (more copies).
const char* CallTypeWord(const Call& call);

// True for a qc verdict that says the sample passed: pass, passed, yes, true, ok or 1 (any case).
bool QcVerdictPasses(const std::string& verdict);

// Why call is dropped ("length", "markers", "score", "p", "qual", "type", "qc", "excluded"),
// or "" when it is kept.
std::string DropReason(const Call& call, const CallLimits& limits, const ExcludedRegions* excluded);

// Help text of `filter`.
std::string FilterUsage();

// Runs `filter` (args[0] is "filter"); returns the exit status.
int RunFilterCommand(const std::vector<std::string>& args);

}  // namespace arraycnv

#endif
