/*
 * Turns tab-separated result lines into ResultRow values, throwing InputError at the first field
 * that does not fit. ReadResultsFile scans a file and ParseResultLine takes a single line; both
 * split the line and hand the fields to a RowParser made for that line, so the same checks apply
 * to both. Within a row the fields are checked in file order, and later checks rely on earlier
 * ones: the counts on the indices, the type on the chromosome.
 */
#include "formats/results_file.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// Sizes kFieldNames and is the exact field count row() demands. A name left out of the list would
// still compile and leave a null pointer at its end.
constexpr int kFieldCount = 14;
constexpr const char* kFieldNames[kFieldCount] = {
    "sample",         "chromosome",   "first index",  "last index", "markers",
    "start position", "end position", "length",       "first name", "last name",
    "type",           "first score",  "second score", "p-value"};

// Parses the fields of one line; every failure names the file, the line and the field.
class RowParser {
public:
    // Keeps references to path and fields, so both must outlive the parser; the functions below
    // use it as a temporary within one expression.
    RowParser(const std::string& path, long line, const std::vector<std::string_view>& fields)
        : path_(path), line_(line), fields_(fields) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw InputError(path_ + ":" + std::to_string(line_) + ": " + what);
    }

    // The field number is 0-based here and 1-based in the message: 4 is reported as "field 5
    // (markers)". It indexes fields_, so it may be called only once row() has checked the field
    // count.
    [[noreturn]] void failField(int field, const char* expected) const {
        fail("field " + std::to_string(field + 1) + " (" + kFieldNames[field] + "): expected " +
             expected + ", got " + QuoteToken(fields_[field]));
    }

    int integer(int field) const {
        int value = 0;
        if (!ParseInt(fields_[field], value)) failField(field, "an integer");
        return value;
    }

    float real(int field) const {
        float value = 0.0f;
        if (!ParseFloat(fields_[field], value)) failField(field, "a number");
        return value;
    }

    ResultRow row() const {
        const auto& f = fields_;
        // Must come first, since everything after it indexes the fields without a bounds check.
        if (f.size() != kFieldCount)
            fail("expected " + std::to_string(kFieldCount) + " tab-separated fields, found " +
                 std::to_string(f.size()));
        ResultRow row;
        if (f[0].empty()) failField(0, "a sample ID");
        row.sample = f[0];
        // A reference built from a chr-labelled map names its chromosomes so in the results.
        row.chr = ChromosomeNumberOfLabel(f[1]);
        if (row.chr == 0) failField(1, "a chromosome N, chrN (1-99), X, chrX, Y or chrY");
        row.firstIndex = integer(2);
        if (row.firstIndex < 1) failField(2, "a 1-based index");
        row.lastIndex = integer(3);
        if (row.lastIndex < row.firstIndex) failField(3, "an index >= the first index");
        row.markerCount = integer(4);
        // Both indices are inclusive: markers 5 to 9 make a count of 5.
        if (row.markerCount != row.lastIndex - row.firstIndex + 1)
            failField(4, "last index - first index + 1");
        row.startPosition = integer(5);
        row.endPosition = integer(6);
        row.lengthBp = integer(7);
        // Widened before subtracting, because the difference of two int positions can overflow
        // int. Positions 100 to 109 need a length of 10.
        if (static_cast<long long>(row.lengthBp) !=
            static_cast<long long>(row.endPosition) - row.startPosition + 1)
            failField(7, "end position - start position + 1");
        row.firstName = f[8];
        row.lastName = f[9];
        row.type = integer(10);
        // Type 2 passes only on a sex chromosome, so row.chr must be set by now; the message lists
        // the codes by the same test.
        if (row.type != kHomozygousDeletionType && row.type != kDeletionType &&
            row.type != kDuplicationType &&
            !(row.type == kHaploidGainType && IsSexChromosome(row.chr)))
            failField(10, IsSexChromosome(row.chr) ? "a type code 0, 1, 2 or 3"
                                                   : "a type code 0, 1 or 3");
        row.firstScore = real(11);
        row.secondScore = real(12);
        row.pValue = real(13);
        row.pValueText = f[13];
        return row;
    }

private:
    const std::string& path_;
    long line_;
    const std::vector<std::string_view>& fields_;
};

}  // namespace

std::vector<ResultRow> ReadResultsFile(const std::string& path) {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("Results file " + path + " could not be opened: " + std::strerror(errno));
    std::vector<ResultRow> rows;
    std::vector<std::string_view> fields;
    std::string_view line;
    while (lines.next(line)) {
        if (line.empty()) continue;
        SplitTabs(line, fields);
        // The line number comes from the scanner, as the size of rows falls behind after a skipped
        // empty line.
        rows.push_back(RowParser(path, lines.lineNumber(), fields).row());
    }
    return rows;
}

// Unlike ReadResultsFile, this does not skip an empty line: it fails the field count and throws.
ResultRow ParseResultLine(std::string_view line, const std::string& source, long lineNumber) {
    std::vector<std::string_view> fields;
    SplitTabs(line, fields);
    return RowParser(source, lineNumber, fields).row();
}

}  // namespace arraycnv
