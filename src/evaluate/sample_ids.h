#ifndef ARRAYCNV_EVALUATE_SAMPLE_IDS_H
#define ARRAYCNV_EVALUATE_SAMPLE_IDS_H

#include <set>
#include <string>

namespace arraycnv {

// The sample IDs of a caller's sample list. Throws InputError as ReadWholeSampleList, or
// naming the file when it lists no sample.
std::set<std::string> ReadSampleIds(const std::string& path);

}  // namespace arraycnv

#endif
