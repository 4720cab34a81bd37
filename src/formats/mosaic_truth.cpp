/*
 * Writes and reads the table of planted mosaic events. Both directions use the same header
 * constant, and the reader wants it letter for letter, so the column order is fixed and fields are
 * taken by position. ReadMosaicTruth handles lines and their numbers, and ParseTruthLine checks
 * the content of one row.
 */
#include "formats/mosaic_truth.h"

#include <cstdio>
#include <fstream>

#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {

// A change of column here has to be repeated in the row text of WriteMosaicTruth and in the field
// numbers of ParseTruthLine.
const char* const kMosaicTruthHeader =
    "sample\tchr\tstart\tend\tfirst_marker\tlast_marker\ttype\tcell_fraction";

void WriteMosaicTruth(const std::string& path, const std::vector<MosaicTruthRow>& rows) {
    std::string text = std::string(kMosaicTruthHeader) + "\n";
    char fraction[32];
    for (const MosaicTruthRow& r : rows) {
        std::snprintf(fraction, sizeof fraction, "%.4f", r.fraction);
        text += r.sample + "\t" + r.chr + "\t" + std::to_string(r.start) + "\t" +
                std::to_string(r.end) + "\t" + std::to_string(r.firstMarker) + "\t" +
                std::to_string(r.lastMarker) + "\t" + r.type + "\t" + fraction + "\n";
    }
    // Binary mode keeps the line ends as written, and an existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test below sees a late write failure as well as a failed
    // open.
    out.close();
    if (!out) throw InputError("Mosaic truth file " + path + " could not be written");
}

namespace {

MosaicTruthRow ParseTruthLine(const std::vector<std::string_view>& f, const std::string& where) {
    // Comes first because the code below indexes fields up to 7 unchecked.
    if (f.size() != 8)
        throw InputError(where + ": expected 8 tab-separated fields, got " +
                         std::to_string(f.size()));
    MosaicTruthRow r;
    r.sample = std::string(f[0]);
    r.chr = std::string(f[1]);
    r.type = std::string(f[6]);
    if (!ParseInt(f[2], r.start) || !ParseInt(f[3], r.end) || !ParseInt(f[4], r.firstMarker) ||
        !ParseInt(f[5], r.lastMarker) || !ParseDouble(f[7], r.fraction))
        throw InputError(where + ": a position, marker number or cell fraction is not a number");
    if (r.type != "loss" && r.type != "gain" && r.type != "cnloh")
        throw InputError(where + ": type " + QuoteToken(f[6]) + " is not loss, gain or cnloh");
    // Equal ends are allowed, so an event on a single marker passes.
    if (r.start > r.end || r.firstMarker > r.lastMarker)
        throw InputError(where + ": the event starts after it ends");
    // Written as a negation so that NaN, for which the comparisons are false, is refused too.
    if (!(r.fraction > 0.0 && r.fraction <= 1.0))
        throw InputError(where + ": cell fraction " + QuoteToken(f[7]) + " is not in (0, 1]");
    return r;
}

}  // namespace

std::vector<MosaicTruthRow> ReadMosaicTruth(const std::string& path) {
    LineScanner lines;
    if (!lines.open(path)) throw InputError("Mosaic truth file " + path + " could not be opened");
    std::vector<MosaicTruthRow> rows;
    std::vector<std::string_view> fields;
    std::string_view line;
    long number = 0;
    while (lines.next(line)) {
        ++number;
        const std::string where = path + ":" + std::to_string(number);
        if (number == 1) {
            if (line != kMosaicTruthHeader)
                throw InputError(where + ": expected the header " +
                                 std::string(kMosaicTruthHeader));
            continue;
        }
        if (line.empty()) continue;
        SplitTabs(line, fields);
        rows.push_back(ParseTruthLine(fields, where));
    }
    if (number == 0) throw InputError("Mosaic truth file " + path + " is empty: no header");
    return rows;
}

}  // namespace arraycnv
