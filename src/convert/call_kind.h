#ifndef ARRAYCNV_CONVERT_CALL_KIND_H
#define ARRAYCNV_CONVERT_CALL_KIND_H

#include "formats/results_file.h"

namespace arraycnv {

// True for both kinds of deletion: fewer copies than normal, whether the normal count is two
// or a male's one (copy number 0 on his X or Y).
bool IsDeletion(const ResultRow& row);

// True for a call made against one copy: on Y (called in males only) and every gain to two
// copies. Other X calls carry no sign of the sample's sex and count as calls against two.
bool IsHaploidCall(const ResultRow& row);

// Throws InputError, naming the row, when its end position lies before its start position:
// no interval format can hold such a call.
void CheckCallInterval(const ResultRow& row);

}  // namespace arraycnv

#endif
