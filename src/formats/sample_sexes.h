#ifndef ARRAYCNV_FORMATS_SAMPLE_SEXES_H
#define ARRAYCNV_FORMATS_SAMPLE_SEXES_H

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/sample_list.h"

namespace arraycnv {

// The sex codes a file of sample sexes may hold: M and F only, or those and the pedigree
// codes 1 (male), 2 (female) and 0 (unknown), a sample of unknown sex being one the file
// gives no sex for.
enum class SexCodes { Letters, LettersAndPedigree };

// Reads a file of sample sexes: one sample per line, its ID and a sex code, separated by white
// space; blank lines are skipped. Returns the sex ('M' or 'F') by ID. Throws InputError naming
// the file and the line when it cannot be opened, a line holds other than two fields or a code
// other than those of codes, names a sample twice, or (when listed is given) names a sample
// for which listed is false ("is not in the sample list").
std::unordered_map<std::string, char> ReadSampleSexes(
    const std::string& path, const std::function<bool(std::string_view)>& listed = nullptr,
    SexCodes codes = SexCodes::Letters);

// Reads the caller's --sex file: codes of SexCodes::LettersAndPedigree, every sample one of
// the sample list's. Throws InputError as ReadSampleSexes.
std::unordered_map<std::string, char> ReadSexFile(const std::string& path,
                                                  const std::vector<SamplePair>& samples);

// One line of a file of sample sexes as the simulator writes it: the ID, a tab, M (male) or
// F, and the line end.
std::string SampleSexLine(const std::string& id, bool male);

}  // namespace arraycnv

#endif
