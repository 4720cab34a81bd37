/*
 * Reads a BED file row by row into regions with numbered chromosomes, keeping file order and each
 * row's line number for later messages. A row passes the column count first, then the chromosome
 * lookup, then the coordinate checks.
 */
#include "cohort/bed_regions.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {

std::vector<BedRegion> ReadBedRegions(const std::string& path, bool needName) {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("BED file " + path +
                         " could not be opened: " + std::strerror(lines.openError()));
    std::vector<BedRegion> regions;
    std::vector<std::string_view> words;
    std::string_view line;
    while (lines.next(line)) {
        SplitWords(line, words);
        if (words.empty() || words[0].starts_with('#') || words[0] == "track" ||
            words[0] == "browser")
            continue;
        const std::string where = path + ":" + std::to_string(lines.lineNumber()) + ": ";
        // Counted before the contig is looked up, so even a row of an unknown contig must have
        // enough columns.
        if (words.size() < (needName ? 4u : 3u))
            throw InputError(where + "expected chromosome, start, end" +
                             (needName ? ", name" : "") + ", found " +
                             std::to_string(words.size()) + " columns");
        BedRegion region;
        region.chr = ChromosomeNumberOfLabel(words[0]);
        // Skipped before the coordinates are parsed, so those of an unknown contig are not
        // checked.
        if (region.chr == 0) continue;
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        // Bounding end by 2^40 bounds begin as well, as begin may not exceed it, and both then fit
        // a long long. An empty region, start equal to end, is accepted.
        if (!ParseUint64(words[1], begin) || !ParseUint64(words[2], end) || end < begin ||
            end > static_cast<std::uint64_t>(1) << 40)
            throw InputError(where + "expected start and end, 0 <= start <= end, got " +
                             QuoteToken(words[1]) + " and " + QuoteToken(words[2]));
        region.begin = static_cast<long long>(begin);
        region.end = static_cast<long long>(end);
        if (words.size() > 3) region.name = words[3];
        region.line = lines.lineNumber();
        regions.push_back(std::move(region));
    }
    return regions;
}

}  // namespace arraycnv
