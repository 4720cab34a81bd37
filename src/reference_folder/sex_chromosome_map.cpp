/*
 * Keeps a map's X and Y markers in a file of their own and converts position ranges to and from
 * text. The writer and the reader share one four-column layout, and the range functions share the
 * word "none" for an empty list. Reading turns each accepted label into 'X' or 'Y', so later code
 * need not know the other spellings. The reader does not check that markers are in order; it keeps
 * the file's order.
 */
#include "reference_folder/sex_chromosome_map.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "text_io/input_error.h"
#include "text_io/write_failure.h"
#include "reference_folder/reference_files.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {

bool InRanges(const std::vector<PositionRange>& ranges, int position) {
    for (const PositionRange& range : ranges)
        if (range.holds(position)) return true;
    return false;
}

std::string RangesText(const std::vector<PositionRange>& ranges) {
    // An empty string would not do for no ranges, since ParseRanges refuses it for want of a dash.
    if (ranges.empty()) return "none";
    std::string text;
    for (const PositionRange& range : ranges)
        text += (text.empty() ? "" : ",") + std::to_string(range.first) + "-" +
                std::to_string(range.last);
    return text;
}

// On false, ranges keeps the items before the bad one, so use it only after true: "5-9,8-3" fails
// at its second item and leaves 5-9 behind. A trailing comma also fails, as the empty item after
// it has no dash.
bool ParseRanges(std::string_view text, std::vector<PositionRange>& ranges) {
    ranges.clear();
    if (text == "none") return true;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const std::size_t dash = item.find('-');
        PositionRange range;
        if (dash == std::string_view::npos || !ParseInt(item.substr(0, dash), range.first) ||
            !ParseInt(item.substr(dash + 1), range.last) || range.first < 1 ||
            range.last < range.first)
            return false;
        ranges.push_back(range);
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

bool SexChromosomeMarkers::has(char chromosome) const {
    for (char c : chr)
        if (c == chromosome) return true;
    return false;
}

char SexChromosomeOfLabel(std::string_view label) {
    // The prefix comes off before the comparison, so chr23 counts as X too. XY matches neither and
    // gives 0.
    if (label.starts_with("chr")) label.remove_prefix(3);
    if (label == "X" || label == "23") return 'X';
    if (label == "Y" || label == "24") return 'Y';
    return 0;
}

std::string SexChromosomeMapPath(const std::string& mapPath) {
    return BesideMarkerMap(mapPath, ".sexchr.pfb");
}

void WriteSexChromosomeMap(const std::string& path, const SexChromosomeMarkers& markers) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw WriteFailure("Marker map file", path);
    std::fputs("Name\tChr\tPosition\tPFB\n", f);
    char number[32];
    for (int i = 0; i < markers.size(); ++i) {
        // to_chars without a precision gives the shortest text that reads back to the same double.
        // It adds no terminator, hence the explicit length in the fprintf below.
        const auto end = std::to_chars(number, number + sizeof number, markers.pfb[i]).ptr;
        // The name goes out byte for byte: printf's %s would stop at a NUL it holds.
        std::fwrite(markers.name[i].data(), 1, markers.name[i].size(), f);
        std::fprintf(f, "\t%c\t%d\t%.*s\n", markers.chr[i], markers.pos[i],
                     static_cast<int>(end - number), number);
    }
    // The stream's error flag stays set once a write fails, so one look after the loop covers all
    // of them. It must be taken before fclose, after which f may not be used.
    const bool failed = std::ferror(f) != 0;
    if (std::fclose(f) != 0 || failed) throw WriteFailure("Marker map file", path);
}

SexChromosomeMarkers ReadSexChromosomeMap(const std::string& path, ContentDigest* digest) {
    LineScanner lines;
    if (!lines.open(path)) throw InputError("Marker map file " + path + " could not be opened");
    // Asked for before the first line is read, so that one pass both parses the file and digests
    // it.
    if (digest) lines.checksumContent();
    SexChromosomeMarkers markers;
    std::vector<std::string_view> fields;
    std::string_view line;
    while (lines.next(line)) {
        if (lines.lineNumber() == 1 && line.starts_with("Name\t")) continue;
        if (line.empty()) continue;
        SplitTabs(line, fields);
        int position = 0;
        double pfb = 0.0;
        // A wrong field count also gives 0, which ends the test below before it reaches a field
        // that is not there.
        const char chr = fields.size() == 4 ? SexChromosomeOfLabel(fields[1]) : 0;
        if (chr == 0 || fields[0].empty() || !ParseInt(fields[2], position) ||
            !ParseDouble(fields[3], pfb) || !std::isfinite(pfb))
            throw InputError("Marker map file " + path + " line " +
                             std::to_string(lines.lineNumber()) +
                             ": expected Name, X or Y, Position and PFB, tab-separated");
        markers.name.emplace_back(fields[0]);
        markers.chr.push_back(chr);
        markers.pos.push_back(position);
        markers.pfb.push_back(pfb);
    }
    if (digest) *digest = lines.digest();
    return markers;
}

}  // namespace arraycnv
