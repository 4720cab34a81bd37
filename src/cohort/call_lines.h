#ifndef ARRAYCNV_COHORT_CALL_LINES_H
#define ARRAYCNV_COHORT_CALL_LINES_H

#include <string>
#include <string_view>
#include <vector>

#include "store/results_file.h"

namespace arraycnv {

// A call of a results file with the line it was read from (without its line end), so that
// the calls a command keeps are written back as they were.
struct CallLine {
    ResultRow row;
    std::string text;
};

// The calls of a results file, in file order. Throws InputError as ReadResultsFile does.
std::vector<CallLine> ReadCallLines(const std::string& path);

// Field `index` (0-based) of a call's line.
std::string_view CallField(const CallLine& call, int index);

// The lines of calls, each ended by '\n': a results file again.
std::string CallLinesText(const std::vector<const CallLine*>& calls);

// The call's interval as a BED interval: 0-based start, end past its last base.
inline long long CallBegin(const ResultRow& row) { return static_cast<long long>(row.startPosition) - 1; }
inline long long CallEnd(const ResultRow& row) { return row.endPosition; }

// Fewer copies than normal: a homozygous or one-copy deletion, on X and Y copy number 0 or 1.
inline bool IsLoss(const ResultRow& row) { return CopyNumberOf(row) < 2; }

}  // namespace arraycnv

#endif
