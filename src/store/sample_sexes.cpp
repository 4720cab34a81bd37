/*
 * Builds a map from sample ID to M or F, one line at a time. The first faulty line throws an
 * InputError naming it, so no partly checked map is returned.
 */
#include "store/sample_sexes.h"

#include <vector>

#include "store/input_error.h"
#include "store/text_fields.h"
#include "store/text_scanner.h"

namespace arraycnv {

std::unordered_map<std::string, char> ReadSampleSexes(
    const std::string& path, const std::function<bool(std::string_view)>& listed) {
    LineScanner lines;
    if (!lines.open(path)) throw InputError("Sex file " + path + " could not be opened");
    std::unordered_map<std::string, char> sexes;
    std::vector<std::string_view> words;
    std::string_view line;
    while (lines.next(line)) {
        SplitWords(line, words);
        if (words.empty()) continue;
        const std::string where = "Sex file " + path + " line " + std::to_string(lines.lineNumber()) + ": ";
        if (words.size() != 2)
            throw InputError(where + "expected a sample ID and M or F, got " + std::to_string(words.size()) +
                             (words.size() == 1 ? " field" : " fields"));
        // Copied because words holds views, and the map key must outlive the line.
        const std::string id(words[0]);
        if (words[1] != "M" && words[1] != "F")
            throw InputError(where + "sex '" + std::string(words[1]) + "' of sample " + id +
                             " is not M or F");
        // An empty listed turns the membership check off.
        if (listed && !listed(words[0]))
            throw InputError(where + "sample " + id + " is not in the sample list");
        // emplace leaves an existing entry alone and reports false, so a repeated ID fails even
        // with the same sex.
        if (!sexes.emplace(id, words[1][0]).second)
            throw InputError(where + "sample " + id + " is listed twice");
    }
    return sexes;
}

}  // namespace arraycnv
