#ifndef ARRAYCNV_CONVERT_BED_OUTPUT_H
#define ARRAYCNV_CONVERT_BED_OUTPUT_H

#include <string>
#include <vector>

#include "formats/results_file.h"

namespace arraycnv {

// BED text of results rows in chromosome number order, X and Y after the autosomes (the
// order of the VCF's contigs and of GenomeText's lines), then by start as a number, then by
// the whole line as bytes, after a '#' line naming the columns:
// chrom (chrPrefix + number), 0-based start, end, sample ID, score (call score x 100,
// truncated, at most 1000, for browser shading), strand ".", then DEL or DUP, copy number,
// markers, first and last marker (MarkerNameText: percent-encoded as in the VCF), LRR score,
// call score and p-value as in the results file.
// Throws InputError on a row that ends before it starts.
std::string BedText(const std::vector<ResultRow>& rows, const std::string& chrPrefix);

}  // namespace arraycnv

#endif
