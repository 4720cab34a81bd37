#include "convert/call_kind.h"

#include <string>

#include "store/chromosome_number.h"
#include "text_io/input_error.h"

namespace arraycnv {

// Copy number 2 is a call only as a gain of a male's one copy of X or Y.
bool IsDeletion(const ResultRow& row) {
    return row.type == kHomozygousDeletionType || row.type == kDeletionType;
}

bool IsHaploidCall(const ResultRow& row) {
    return row.chr == kChromosomeY || row.type == kHaploidGainType;
}

void CheckCallInterval(const ResultRow& row) {
    // The caller follows the marker map's order, so a map not sorted by position within a
    // chromosome gives calls whose last marker lies before the first one.
    if (row.endPosition < row.startPosition)
        throw InputError("Results row of sample " + row.sample + " on chromosome " +
                         ChromosomeText(row.chr) + " (" + row.firstName + " to " + row.lastName +
                         ") ends at " + std::to_string(row.endPosition) + ", before its start " +
                         std::to_string(row.startPosition) +
                         ": the calls were made with a marker map not sorted by position");
}

}  // namespace arraycnv
