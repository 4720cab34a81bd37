/*
 * Writes mosaic events as tab-separated rows and reads such a table back. The header, the row
 * writer and the row parser each spell out the same column order, so a changed column has to
 * change in all three. On reading, the header line decides between the 12 and 13 column layouts,
 * and every later row is held to that width. The first malformed line ends the read with an
 * InputError naming the path and line.
 */
#include "mosaic/mosaic_table.h"

#include <cstdio>

#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {

namespace {

// The header of the tables written before the false_call_rate column, without its line end.
constexpr std::string_view kHeaderWithoutRate =
    "sample\tchr\tarm\tstart\tend\tmarkers\thet_markers\ttype\tcell_fraction\tbdev\t"
    "lrr_shift\tlod";

}  // namespace

std::string MosaicTableHeader() { return std::string(kHeaderWithoutRate) + "\tfalse_call_rate\n"; }

// Adds rows only, so those of several samples can gather in out under one MosaicTableHeader().
// Figures are rounded: a bdev of 0.00604 is written as 0.0060 and read back as that.
void AppendMosaicRows(std::string& out, const std::string& sample,
                      const std::vector<MosaicEvent>& events) {
    char figures[160];
    for (const MosaicEvent& e : events) {
        std::snprintf(figures, sizeof figures, "\t%d\t%d\t%d\t%d\t%s\t%.3f\t%.4f\t%.4f\t%.2f\t",
                      e.start, e.end, e.markers, e.hetMarkers, MosaicTypeName(e.type),
                      e.cellFraction, e.bdev, e.lrrShift, e.lod);
        // A negative rate, meaning none, becomes NA, which the parser turns back into the default
        // -1.
        char rate[32] = "NA";
        if (e.falseCallRate >= 0.0) std::snprintf(rate, sizeof rate, "%.3g", e.falseCallRate);
        out += sample;
        out += '\t';
        out += e.chr;
        out += '\t';
        out += e.arm;
        out += figures;
        out += rate;
        out += '\n';
    }
}

namespace {

bool ParseMosaicType(std::string_view text, MosaicType& type) {
    // A type left out of this list would still be written, but its rows would be refused on
    // reading.
    for (const MosaicType t : {MosaicType::Loss, MosaicType::Gain, MosaicType::CnLoh,
                               MosaicType::Undetermined, MosaicType::Roh})
        if (text == MosaicTypeName(t)) {
            type = t;
            return true;
        }
    return false;
}

// One row of a table of columns fields (12 without the false-call rate, 13 with it).
MosaicTableRow ParseRow(const std::vector<std::string_view>& f, std::size_t columns,
                        const std::string& where) {
    // Checked first, since the fields are indexed below without a bounds check.
    if (f.size() != columns)
        throw InputError(where + ": expected " + std::to_string(columns) +
                         " tab-separated fields, got " + std::to_string(f.size()));
    MosaicTableRow row;
    row.sample = std::string(f[0]);
    MosaicEvent& e = row.event;
    e.chr = std::string(f[1]);
    e.arm = std::string(f[2]);
    if (!ParseInt(f[3], e.start) || !ParseInt(f[4], e.end) || !ParseInt(f[5], e.markers) ||
        !ParseInt(f[6], e.hetMarkers) || !ParseDouble(f[8], e.cellFraction) ||
        !ParseDouble(f[9], e.bdev) || !ParseDouble(f[10], e.lrrShift) || !ParseDouble(f[11], e.lod))
        throw InputError(where + ": a position, count or figure is not a number");
    if (!ParseMosaicType(f[7], e.type))
        throw InputError(where + ": unknown type " + QuoteToken(f[7]));
    // The column test comes first because a 12 column row has no f[12]; its rate stays -1. The
    // negated >= also refuses NaN.
    if (columns == 13 && f[12] != "NA" &&
        (!ParseDouble(f[12], e.falseCallRate) || !(e.falseCallRate >= 0.0)))
        throw InputError(where + ": false_call_rate is neither NA nor a number >= 0");
    return row;
}

}  // namespace

std::vector<MosaicTableRow> ReadMosaicTable(const std::string& path) {
    LineScanner lines;
    if (!lines.open(path)) throw InputError("Mosaic table " + path + " could not be opened");
    const std::string header = MosaicTableHeader();
    // Drops the header's final newline to compare it with a scanned line.
    const std::string_view expected(header.data(), header.size() - 1);
    std::size_t columns = 13;
    std::vector<MosaicTableRow> rows;
    std::vector<std::string_view> fields;
    std::string_view line;
    long number = 0;
    while (lines.next(line)) {
        const std::string where = path + ":" + std::to_string(++number);
        if (number == 1) {
            if (line == kHeaderWithoutRate)
                columns = 12;
            else if (line != expected)
                throw InputError(where + ": expected the header " + header);
            continue;
        }
        // Blank lines are skipped but already counted, so reported line numbers match the file.
        if (line.empty()) continue;
        SplitTabs(line, fields);
        rows.push_back(ParseRow(fields, columns, where));
    }
    // A table with a header and no rows is valid and gives an empty vector.
    if (number == 0) throw InputError("Mosaic table " + path + " is empty: no header");
    return rows;
}

}  // namespace arraycnv
