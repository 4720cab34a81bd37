#ifndef ARRAYCNV_PIPELINE_SEX_FILE_H
#define ARRAYCNV_PIPELINE_SEX_FILE_H

#include <string>
#include <unordered_map>
#include <vector>

#include "formats/sample_list.h"

namespace arraycnv {

// Reads a --sex file: one sample per line, its ID and M or F, or the pedigree codes 1 (male),
// 2 (female) or 0 (unknown), separated by white space; blank lines are skipped. A sample of
// unknown sex is one the file gives no sex for: its sex is inferred. Returns the sex ('M' or
// 'F') by ID. Throws InputError naming the file (and the line) when it cannot be opened, a line
// holds other than two fields or another code, names a sample the sample list does not hold,
// or names a sample twice.
std::unordered_map<std::string, char> ReadSexFile(const std::string& path,
                                                  const std::vector<SamplePair>& samples);

}  // namespace arraycnv

#endif
