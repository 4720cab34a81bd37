#ifndef ARRAYCNV_CONVERT_RAWCNV_OUTPUT_H
#define ARRAYCNV_CONVERT_RAWCNV_OUTPUT_H

#include <string>
#include <vector>

#include "formats/results_file.h"

namespace arraycnv {

// The common "rawcnv" layout, one line per results row in their order:
// "chr<c>:<start>-<end> numsnp=<n> length=<bp> state<s>,cn=<cn> <sample> startsnp=<name>
// endsnp=<name> conf=<call score>", with state 1, 2, 3 and 5 for copy numbers 0, 1, 2 (a
// male's gain on X or Y) and 3; chromosomes chr1, chrX, chrY.
// Throws InputError on a row that ends before it starts.
std::string RawcnvText(const std::vector<ResultRow>& rows);

}  // namespace arraycnv

#endif
