/*
 * Collects one length per chromosome in a map ordered by number, first from the contigs and then
 * stretched by the calls, and writes it as text; also derives the file's path.
 */
#include "convert/genome_file.h"

#include <algorithm>
#include <map>

#include "store/chromosome_name.h"

namespace arraycnv {

std::string GenomeText(const std::vector<ResultRow>& rows, const std::vector<MapContig>& contigs,
                       const std::string& chrPrefix) {
    std::map<int, long long> lengthOf;
    for (const MapContig& contig : contigs) lengthOf[contig.chr] = contig.lastPosition;
    for (const ResultRow& row : rows) {
        // A chromosome absent from contigs starts here at 0, so its length becomes its furthest
        // call end.
        long long& length = lengthOf[row.chr];
        length = std::max(length, static_cast<long long>(row.endPosition));
    }
    std::string text;
    for (const auto& [chr, length] : lengthOf)
        text += ChromosomeName(chr, chrPrefix) + '\t' + std::to_string(length) + '\n';
    return text;
}

std::string GenomePathOf(const std::string& bedPath) {
    constexpr std::string_view kBed = ".bed";
    const std::string_view path(bedPath);
    // The strict comparison leaves a bare ".bed" whole, giving ".bed.genome".
    const std::string_view stem = path.size() > kBed.size() && path.ends_with(kBed)
                                      ? path.substr(0, path.size() - kBed.size())
                                      : path;
    return std::string(stem) + ".genome";
}

}  // namespace arraycnv
