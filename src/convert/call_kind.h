#ifndef ARRAYCNV_CONVERT_CALL_KIND_H
#define ARRAYCNV_CONVERT_CALL_KIND_H

#include "store/results_file.h"

namespace arraycnv {

// Copy number of a results row: 0 (homozygous deletion), 1 (one-copy deletion), 3
// (duplication).
int CopyNumberOf(const ResultRow& row);

// True for both kinds of deletion.
bool IsDeletion(const ResultRow& row);

// Throws InputError, naming the row, when its end position lies before its start position:
// no interval format can hold such a call.
void CheckCallInterval(const ResultRow& row);

}  // namespace arraycnv

#endif
