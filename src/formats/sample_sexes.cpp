/*
 * Reads sample IDs with their sex codes into a map holding only 'M' and 'F'. ReadSampleSexes does
 * the parsing and checking, with SexOfCode mapping each code to one letter; ReadSexFile calls it
 * with the pedigree codes allowed and a lookup in the sample list. Samples of unknown sex stay in
 * the map until the whole file is read and are then removed.
 */
#include "formats/sample_sexes.h"

#include <iterator>
#include <unordered_set>
#include <vector>

#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// Stands for a sample of unknown sex while the file is read; dropped from the result.
constexpr char kUnknownSex = '0';

// The accepted codes as the messages list them.
const char* CodesText(SexCodes codes) {
    return codes == SexCodes::Letters ? "M or F" : "M, F, 1 (male), 2 (female) or 0 (unknown)";
}

// The sex of code ('M', 'F' or kUnknownSex); '\0' when codes do not hold it.
char SexOfCode(std::string_view code, SexCodes codes) {
    // Codes are compared whole and by case, so "m" or "Male" is refused. The '\0' for a bad code
    // differs from kUnknownSex, which is the character '0'.
    if (code == "M" || code == "F") return code[0];
    if (codes == SexCodes::Letters) return '\0';
    if (code == "1") return 'M';
    if (code == "2") return 'F';
    if (code == "0") return kUnknownSex;
    return '\0';
}

}  // namespace

std::unordered_map<std::string, char> ReadSampleSexes(
    const std::string& path, const std::function<bool(std::string_view)>& listed, SexCodes codes) {
    LineScanner lines;
    if (!lines.open(path)) throw InputError("Sex file " + path + " could not be opened");
    std::unordered_map<std::string, char> sexes;
    std::vector<std::string_view> words;
    std::string_view line;
    while (lines.next(line)) {
        SplitWords(line, words);
        if (words.empty()) continue;
        const std::string where = "Sex file " + path + " line " +
                                  std::to_string(lines.lineNumber()) + ": ";
        if (words.size() != 2)
            throw InputError(where + "expected a sample ID and " + CodesText(codes) + ", got " +
                             std::to_string(words.size()) +
                             (words.size() == 1 ? " field" : " fields"));
        const std::string id(words[0]);
        const char sex = SexOfCode(words[1], codes);
        if (sex == '\0')
            throw InputError(where + "sex '" + std::string(words[1]) + "' of sample " + id +
                             " is not " + CodesText(codes));
        // An empty function tests false, so without a listed argument any ID is accepted.
        if (listed && !listed(words[0]))
            throw InputError(where + "sample " + id + " is not in the sample list");
        // Unknown samples are in the map too, so an ID given first as 0 and later as M is still
        // caught as listed twice.
        if (!sexes.emplace(id, sex).second)
            throw InputError(where + "sample " + id + " is listed twice");
    }
    // erase returns the iterator after the removed entry; advancing the erased one would be
    // undefined.
    for (auto entry = sexes.begin(); entry != sexes.end();)
        entry = entry->second == kUnknownSex ? sexes.erase(entry) : std::next(entry);
    return sexes;
}

std::unordered_map<std::string, char> ReadSexFile(const std::string& path,
                                                  const std::vector<SamplePair>& samples) {
    // The set holds views of the IDs in samples, not copies, so samples must stay unchanged while
    // it is in use. It is, since the lambda below runs only during the call.
    std::unordered_set<std::string_view> known;
    for (const SamplePair& sample : samples) known.insert(sample.id);
    return ReadSampleSexes(
        path, [&known](std::string_view id) { return known.contains(id); },
        SexCodes::LettersAndPedigree);
}

std::string SampleSexLine(const std::string& id, bool male) {
    return id + (male ? "\tM\n" : "\tF\n");
}

}  // namespace arraycnv
