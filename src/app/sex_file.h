#ifndef ARRAYCNV_APP_SEX_FILE_H
#define ARRAYCNV_APP_SEX_FILE_H

#include <string>
#include <unordered_map>
#include <vector>

#include "store/sample_list.h"

namespace arraycnv {

// Reads a --sex file: one sample per line, its ID and M or F, separated by white space; blank
// lines are skipped. Returns the sex ('M' or 'F') by ID. Throws InputError naming the file
// (and the line) when it cannot be opened, a line holds other than two fields or a code other
// than M or F, names a sample the sample list does not hold, or names a sample twice.
std::unordered_map<std::string, char> ReadSexFile(const std::string& path,
                                                  const std::vector<SamplePair>& samples);

}  // namespace arraycnv

#endif
