/*
 * Collects the distinct IDs of a sample list; a repeated ID counts once, and an empty result is an
 * error.
 */
#include "evaluate/sample_ids.h"

#include "formats/sample_list.h"
#include "text_io/input_error.h"

namespace arraycnv {

std::set<std::string> ReadSampleIds(const std::string& path) {
    std::set<std::string> ids;
    for (const SamplePair& pair : ReadWholeSampleList(path).pairs) ids.insert(pair.id);
    if (ids.empty()) throw InputError("Sample list " + path + " lists no sample");
    return ids;
}

}  // namespace arraycnv
