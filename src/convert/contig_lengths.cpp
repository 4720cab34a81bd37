#include "convert/contig_lengths.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/chromosome_name.h"
#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// The words of a command line as a POSIX shell splits it: blanks between words, single
// quotes around literal text, a backslash before a literal character. The builder writes
// its options so, quoting a value only where a shell would treat a character specially.
std::vector<std::string> ShellWords(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '\'')
                quoted = false;
            else
                word += c;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == '\'')
                quoted = true;
            else if (c == '\\' && i + 1 < line.size())
                word += line[++i];
            else
                word += c;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

// The value of the last --genome among the builder's options, or "".
std::string GenomeFastaOf(const ReferenceManifest& manifest) {
    const std::vector<std::string> words = ShellWords(manifest.options);
    std::string fasta;
    for (std::size_t k = 0; k + 1 < words.size(); ++k)
        if (words[k] == "--genome") fasta = words[k + 1];
    return fasta;
}

}  // namespace

std::optional<std::vector<long long>> GenomeContigLengths(
    const std::optional<ReferenceManifest>& manifest, const std::vector<int>& contigs,
    const std::vector<long long>& lastPositions) {
    if (!manifest) return std::nullopt;
    const std::string fasta = GenomeFastaOf(*manifest);
    if (fasta.empty()) return std::nullopt;
    const std::string indexPath = fasta + ".fai";
    LineScanner lines;
    if (!lines.open(indexPath)) return std::nullopt;
    std::unordered_map<std::string, long long> lengthOf;
    std::string_view line;
    std::vector<std::string_view> fields;
    while (lines.next(line)) {
        SplitTabs(line, fields);
        std::uint64_t length = 0;
        if (fields.size() < 2 || fields[0].empty() || !ParseUint64(fields[1], length))
            throw FaultAtLine("FASTA index", indexPath, lines.lineNumber(),
                              "expected a sequence name and its length, tab-separated");
        lengthOf.emplace(std::string(fields[0]), static_cast<long long>(length));
    }
    std::vector<long long> lengths;
    for (std::size_t k = 0; k < contigs.size(); ++k) {
        auto found = lengthOf.find(ChromosomeName(contigs[k], ""));
        if (found == lengthOf.end()) found = lengthOf.find(ChromosomeName(contigs[k], "chr"));
        if (found == lengthOf.end() || found->second < lastPositions[k]) return std::nullopt;
        lengths.push_back(found->second);
    }
    return lengths;
}

}  // namespace arraycnv
