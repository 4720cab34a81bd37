/*
 * Writes and reads the table of true CNVs, a tab-separated file with a header line. WriteTruthFile
 * puts the columns in one fixed order, while ReadTruthFile finds them by name through FindColumns
 * and passes the positions to ParseCnv for each row. Columns may therefore stand in another order,
 * and extra ones are ignored. The first fault throws, naming the file and, for a bad header or
 * row, the line.
 */
#include "formats/truth_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "text_io/write_failure.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {

// The names must match kColumnNames, or files written here could not be read back, and their order
// must match the order in which WriteTruthFile writes the fields.
const char* const kTruthHeader =
    "sample\tchr\tfirst_marker\tlast_marker\tstart\tend\tcopy_number\tfirst_index\tlast_index";

namespace {

// The values index both kColumnNames and the position array, so the order here must follow the
// names below.
enum Column { kSample, kChr, kFirstName, kLastName, kStart, kEnd, kCopyNumber, kFirst, kLast };
constexpr int kColumnCount = 9;
constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "sample", "chr",         "first_marker", "last_marker", "start",
    "end",    "copy_number", "first_index",  "last_index"};

std::string Where(const std::string& path, long line) {
    return path + ":" + std::to_string(line) + ": ";
}

// Field position of each required column, from the header line.
std::array<std::size_t, kColumnCount> FindColumns(const std::string& path,
                                                  const std::vector<std::string_view>& header) {
    std::array<std::size_t, kColumnCount> at{};
    for (int c = 0; c < kColumnCount; ++c) {
        // The first match wins if a name is repeated. With a header starting "chr", "sample", the
        // loop gives at[kSample] = 1 and at[kChr] = 0.
        std::size_t i = 0;
        while (i < header.size() && header[i] != kColumnNames[c]) ++i;
        if (i == header.size()) {
            std::string found;
            for (std::string_view name : header)
                found += (found.empty() ? "" : ",") + std::string(name);
            // Expected columns are shown as the header is written, with tabs; the found ones are
            // joined by commas.
            throw InputError(Where(path, 1) + "no column '" + std::string(kColumnNames[c]) +
                             "' in the header; expected " + kTruthHeader + ", found " + found);
        }
        at[c] = i;
    }
    return at;
}

TruthCnv ParseCnv(const std::string& path, long line, const std::vector<std::string_view>& fields,
                  const std::array<std::size_t, kColumnCount>& at, std::size_t headerSize) {
    // The positions in at are all below headerSize, so this check is what makes the indexing below
    // valid. Extra columns count as well: a row must be as wide as its own header.
    if (fields.size() != headerSize)
        throw InputError(Where(path, line) + "expected " + std::to_string(headerSize) +
                         " tab-separated fields as in the header, found " +
                         std::to_string(fields.size()));
    // Always throws, so the code after a failed check can rely on the value. It quotes the field
    // as found in the file, through the column's position.
    auto fail = [&](Column c, const char* expected) {
        throw InputError(Where(path, line) + "column '" + std::string(kColumnNames[c]) +
                         "': expected " + expected + ", got " + QuoteToken(fields[at[c]]));
    };
    auto integer = [&](Column c) {
        int value = 0;
        if (!ParseInt(fields[at[c]], value)) fail(c, "an integer");
        return value;
    };
    TruthCnv cnv;
    cnv.sample = fields[at[kSample]];
    if (cnv.sample.empty()) fail(kSample, "a sample ID");
    cnv.chr = ChromosomeNumberOfLabel(fields[at[kChr]]);
    if (cnv.chr == 0) fail(kChr, "a chromosome N (1-99), X or Y");
    cnv.firstName = fields[at[kFirstName]];
    cnv.lastName = fields[at[kLastName]];
    cnv.startPosition = integer(kStart);
    cnv.endPosition = integer(kEnd);
    // A CNV of a single position, with start equal to end, is accepted.
    if (cnv.endPosition < cnv.startPosition) fail(kEnd, "a position >= the start");
    cnv.copyNumber = integer(kCopyNumber);
    // Two copies is a CNV only against a male's one copy of X or Y.
    if (cnv.copyNumber < 0 || (cnv.copyNumber == 2 && !IsSexChromosome(cnv.chr)))
        fail(kCopyNumber,
             IsSexChromosome(cnv.chr) ? "a copy number >= 0" : "a copy number 0, 1 or >= 3");
    cnv.firstIndex = integer(kFirst);
    if (cnv.firstIndex < 1) fail(kFirst, "a 1-based index");
    cnv.lastIndex = integer(kLast);
    if (cnv.lastIndex < cnv.firstIndex) fail(kLast, "an index >= the first index");
    return cnv;
}

}  // namespace

void WriteTruthFile(const std::string& path, const std::vector<TruthCnv>& cnvs) {
    std::ofstream out(path);
    if (!out) throw WriteFailure("Truth file", path, errno, "created");
    out << kTruthHeader << '\n';
    for (const TruthCnv& c : cnvs)
        out << c.sample << '\t' << ChromosomeText(c.chr) << '\t' << c.firstName << '\t'
            << c.lastName << '\t' << c.startPosition << '\t' << c.endPosition << '\t'
            << c.copyNumber << '\t' << c.firstIndex << '\t' << c.lastIndex << '\n';
    // Closing flushes what is still buffered, so a write that fails only then, as on a full disk,
    // shows in the stream state tested next.
    out.close();
    if (!out) throw WriteFailure("Truth file", path);
}

std::vector<TruthCnv> ReadTruthFile(const std::string& path) {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("Truth file " + path + " could not be opened: " + std::strerror(errno));
    std::vector<std::string_view> fields;
    std::string_view line;
    // Even an empty first line is taken as the header, and then fails in FindColumns for want of
    // the first column.
    if (!lines.next(line)) throw InputError("Truth file " + path + " is empty (no header line)");
    SplitTabs(line, fields);
    // Saved now because fields is reused for each row below.
    const std::size_t headerSize = fields.size();
    const std::array<std::size_t, kColumnCount> at = FindColumns(path, fields);
    std::vector<TruthCnv> cnvs;
    while (lines.next(line)) {
        if (line.empty()) continue;
        SplitTabs(line, fields);
        cnvs.push_back(ParseCnv(path, lines.lineNumber(), fields, at, headerSize));
    }
    return cnvs;
}

}  // namespace arraycnv
