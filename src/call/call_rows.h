#ifndef ARRAYCNV_CALL_CALL_ROWS_H
#define ARRAYCNV_CALL_CALL_ROWS_H

#include <string>
#include <string_view>

#include "formats/results_file.h"

namespace arraycnv {

// The header line of PREFIX.calls.tsv, with its line end.
std::string CallsHeader();

// The calls-table type of a row, by its copy number: HOMDEL (no copy left), DEL (one), DUP
// (two on a male's X or Y, three or more elsewhere).
const char* CallTypeOf(const ResultRow& row);

// Appends one calls-table line per results line of resultLines (each ending in '\n'), in their
// order: sample, the chromosome label as the row carries it, the first and last marker
// positions, the marker count and names, type, copy number, the first score and the p-value as
// written, qual (-10 log10 p, at most 100, as the cohort VCF's QUAL) and qcVerdict. Throws
// InputError (naming source) on a line the results reader would refuse.
void AppendCallsRows(std::string& out, std::string_view resultLines, const std::string& qcVerdict,
                     const std::string& source);

// The verdict column (pass or fail) of a QC table row; "NA" for an empty row.
std::string QcVerdictOf(std::string_view qcRow);

}  // namespace arraycnv

#endif
