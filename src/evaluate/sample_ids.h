#ifndef ARRAYCNV_EVALUATE_SAMPLE_IDS_H
#define ARRAYCNV_EVALUATE_SAMPLE_IDS_H

#include <set>
#include <string>

namespace arraycnv {

// The sample IDs of a caller's sample list (white-space separated pairs of intensity file
// path and ID). Throws InputError naming the file when it cannot be opened, holds an odd
// number of tokens or lists no sample.
std::set<std::string> ReadSampleIds(const std::string& path);

}  // namespace arraycnv

#endif
