#ifndef ARRAYCNV_STORE_SAMPLE_LIST_H
#define ARRAYCNV_STORE_SAMPLE_LIST_H

#include <optional>
#include <string>
#include <vector>

namespace arraycnv {

// One pair of the sample list: intensity file path and sample ID.
struct SamplePair {
    std::string path;
    std::string id;
};

// The pairs of a sample list, in order: white-space separated tokens taken two at a time (a
// last pair needs no line end after it; a lone last token is no pair). Empty when the file
// cannot be opened.
std::optional<std::vector<SamplePair>> ReadSampleList(const std::string& path);

}  // namespace arraycnv

#endif
