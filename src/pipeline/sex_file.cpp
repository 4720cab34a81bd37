/*
 * Reads the sexes of a sample file, accepting only IDs that the sample list holds.
 */
#include "pipeline/sex_file.h"

#include <unordered_set>

#include "formats/sample_sexes.h"

namespace arraycnv {
std::unordered_map<std::string, char> ReadSexFile(const std::string& path,
                                                  const std::vector<SamplePair>& samples) {
    std::unordered_set<std::string_view> known;
    // The set holds views, not copies, so samples must outlive the read below.
    for (const SamplePair& sample : samples) known.insert(sample.id);
    return ReadSampleSexes(
        path, [&known](std::string_view id) { return known.contains(id); },
        SexCodes::LettersAndPedigree);
}

}  // namespace arraycnv
