/*
 * Reads call files of three formats into one CallSet and writes calls back in the format they came
 * from. ReadCallSet picks the format, then a reader for it fills Call records that also keep their
 * source line. CallSetText repeats those stored lines unchanged, while CallLine builds a new line
 * from the fields, for calls that have been made or altered. The columns kept from a calls table's
 * header drive both ways of writing it.
 */
#include "cohort/call_set.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string_view>

#include "cohort/vcf_calls.h"
#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "formats/results_file.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// The columns of a calls table that are fields of a call, in the order `arraycnv call`
// writes them.
enum Column {
    // These values index kColumnNames and the at arrays, so the three must keep the same order and
    // length.
    kSample,
    kChr,
    kStart,
    kEnd,
    kMarkers,
    kFirst,
    kLast,
    kType,
    kCn,
    kScore,
    kP,
    kQual,
    kQc
};
constexpr std::array<std::string_view, 13> kColumnNames = {
    "sample", "chr",   "start", "end",  "markers", "first_marker", "last_marker", "type",
    "cn",     "score", "p",     "qual", "qc"};

// Owns a line's text, so that views split from it stay valid until the text is moved on into a
// Call.
struct FileLine {
    std::string text;
    long number = 0;
};

// Empty lines are dropped but still counted, so number is the line's place in the file, as
// messages need it.
std::vector<FileLine> NonEmptyLines(const std::string& path) {
    LineScanner scanner;
    if (!scanner.open(path))
        throw InputError("Calls file " + path +
                         " could not be opened: " + std::strerror(scanner.openError()));
    std::vector<FileLine> lines;
    std::string_view line;
    while (scanner.next(line))
        if (!line.empty()) lines.push_back({std::string(line), scanner.lineNumber()});
    return lines;
}

// Takes the line by rvalue because its text moves into the call; anything cut from the text, such
// as the label, must be taken before that.
Call CallOfRow(const ResultRow& row, FileLine&& line) {
    Call call;
    call.sample = row.sample;
    call.chr = row.chr;
    const std::size_t labelAt = row.sample.size() + 1;  // the second field
    // For "S1", a tab and "chr7", labelAt is 3 and the next tab is at 7, so 4 characters are
    // taken: "chr7".
    call.chrLabel = line.text.substr(labelAt, line.text.find('\t', labelAt) - labelAt);
    call.start = row.startPosition;
    call.end = row.endPosition;
    call.markers = row.markerCount;
    call.firstIndex = row.firstIndex;
    call.lastIndex = row.lastIndex;
    call.firstMarker = row.firstName;
    call.lastMarker = row.lastName;
    call.copies = CopyNumberOf(row);
    call.type = std::to_string(row.type);
    call.score = row.firstScore;
    call.secondScore = row.secondScore;
    call.p = row.pValue;
    // NaN marks the QUAL as absent, which NumberText writes as "NA"; a zero would read as a real
    // quality.
    call.qual = std::numeric_limits<double>::quiet_NaN();
    call.text = std::move(line.text);
    call.line = line.number;
    return call;
}

void ReadResultsCalls(CallSet& set, std::vector<FileLine>& lines) {
    // The file is read a second time here, by the parser that checks the rows; the lines passed in
    // supply the text and line numbers.
    std::vector<ResultRow> rows = ReadResultsFile(set.path);
    // Both readers skip the same empty lines, so rows and lines pair in order.
    if (rows.size() != lines.size())
        throw InputError("Results file " + set.path + " changed while read");
    set.calls.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        set.calls.push_back(CallOfRow(rows[i], std::move(lines[i])));
}

// Parses the fields of one calls table row; every failure names the file, line and column.
class TableRowParser {
public:
    // Keeps references to all but the line number, so a parser must not outlive its arguments.
    // ReadTableCalls uses each one as a temporary within a single statement.
    TableRowParser(const std::string& path, long line, const std::vector<std::string_view>& fields,
                   const std::array<std::size_t, 13>& at)
        : path_(path), line_(line), fields_(fields), at_(at) {}

    // Fills all fields from the table's columns except text and line, which the caller adds. The
    // indices and second score keep their defaults, as the table has no columns for them.
    Call call() const {
        Call c;
        c.sample = text(kSample);
        if (c.sample.empty()) fail(kSample, "a sample ID");
        c.chr = ChromosomeNumberOfLabel(field(kChr));
        if (c.chr == 0) fail(kChr, "a chromosome N, chrN, X, chrX, Y or chrY");
        c.chrLabel = text(kChr);
        c.start = integer(kStart, 1);
        // Uses the start just read as the lower limit, so start must be parsed first. Equal values
        // are allowed: a call on one marker position has length 1.
        c.end = integer(kEnd, c.start);
        c.markers = static_cast<int>(integer(kMarkers, 1));
        c.firstMarker = text(kFirst);
        c.lastMarker = text(kLast);
        c.type = text(kType);
        if (c.type.empty()) fail(kType, "a type");
        c.copies = static_cast<int>(integer(kCn, 0));
        c.score = number(kScore, false);
        c.p = number(kP, true);
        c.qual = number(kQual, true);
        c.qc = text(kQc);
        return c;
    }

private:
    // Goes from the column to its place in this file's header, then to the row's field, so the
    // table's columns may stand in any order.
    std::string_view field(Column column) const { return fields_[at_[column]]; }
    std::string text(Column column) const { return std::string(field(column)); }

    [[noreturn]] void fail(Column column, const char* expected) const {
        throw InputError(path_ + ":" + std::to_string(line_) + ": column " +
                         std::string(kColumnNames[column]) + ": expected " + expected + ", got " +
                         QuoteToken(field(column)));
    }

    // Returns the field as an integer of at least least, or throws through fail, which does not
    // return.
    long long integer(Column column, long long least) const {
        std::uint64_t value = 0;
        // The ceiling of 2^40 is tested before the cast, so the value fits a long long when it is
        // compared with least.
        if (!ParseUint64(field(column), value) || value > (std::uint64_t{1} << 40) ||
            static_cast<long long>(value) < least)
            fail(column, least == 0 ? "an integer >= 0" : "an integer >= 1 (and end >= start)");
        return static_cast<long long>(value);
    }

    double number(Column column, bool missingAllowed) const {
        // Missing tokens are tested first and become NaN. Past this point a value that is not
        // finite is an error, so a NaN in a call from a table means only that the field was
        // missing.
        if (missingAllowed && IsMissingToken(field(column)))
            return std::numeric_limits<double>::quiet_NaN();
        double value = 0.0;
        if (!ParseDouble(field(column), value) || !std::isfinite(value))
            fail(column, missingAllowed ? "a number or NA" : "a number");
        return value;
    }

    const std::string& path_;
    long line_;
    const std::vector<std::string_view>& fields_;
    const std::array<std::size_t, 13>& at_;
};

// Expects at least one line, the header; ReadCallSet ensures it by choosing this format only when
// a first line exists.
void ReadTableCalls(CallSet& set, std::vector<FileLine>& lines) {
    std::vector<std::string_view> fields;
    SplitTabs(lines[0].text, fields);
    // Copied as strings because fields is refilled for each row, while set.columns serves the
    // width check below and the writers later.
    for (std::string_view name : fields) set.columns.emplace_back(name);
    std::array<std::size_t, 13> at{};
    for (std::size_t c = 0; c < kColumnNames.size(); ++c) {
        std::size_t i = 0;
        while (i < fields.size() && fields[i] != kColumnNames[c]) ++i;
        // Every call column must be present. Other columns are allowed and stay in set.columns,
        // and if a name comes twice its first place is used.
        if (i == fields.size())
            throw InputError(set.path + ":" + std::to_string(lines[0].number) +
                             ": the calls table's header has no column " +
                             std::string(kColumnNames[c]));
        at[c] = i;
    }
    for (std::size_t l = 1; l < lines.size(); ++l) {
        SplitTabs(lines[l].text, fields);
        if (fields.size() != set.columns.size())
            throw InputError(set.path + ":" + std::to_string(lines[l].number) + ": expected " +
                             std::to_string(set.columns.size()) +
                             " tab-separated fields as the header, found " +
                             std::to_string(fields.size()));
        Call call = TableRowParser(set.path, lines[l].number, fields, at).call();
        // Moved only after parsing, because fields holds views into this text.
        call.text = std::move(lines[l].text);
        call.line = lines[l].number;
        set.calls.push_back(std::move(call));
    }
}

// Narrows to float and prints six significant digits, the stream's default: 12.3456789 becomes
// "12.3457".
std::string FloatText(double value) {
    std::ostringstream out;
    out << static_cast<float>(value);
    return out.str();
}

// The counterpart of TableRowParser::number: NaN goes out as "NA", other values with six
// significant digits, so 0.000012345678 becomes "1.23457e-05".
std::string NumberText(double value) {
    if (std::isnan(value)) return "NA";
    std::ostringstream out;
    out << value;
    return out.str();
}

// Writes the fourteen fields in their fixed order. The marker count comes from the indices, not
// from c.markers, so the indices of a changed call must be right: 10 to 19 gives 10.
std::string ResultsLine(const Call& c) {
    return c.sample + '\t' + c.chrLabel + '\t' + std::to_string(c.firstIndex) + '\t' +
           std::to_string(c.lastIndex) + '\t' + std::to_string(c.lastIndex - c.firstIndex + 1) +
           '\t' + std::to_string(c.start) + '\t' + std::to_string(c.end) + '\t' +
           std::to_string(c.length()) + '\t' + c.firstMarker + '\t' + c.lastMarker + '\t' +
           std::to_string(c.copies) + '\t' + FloatText(c.score) + '\t' + FloatText(c.secondScore) +
           '\t' + FloatText(c.p);
}

// Matches by header name, so a line follows the column order of the file that was read. A column
// added to kColumnNames needs a case here too, or it is written as ".".
std::string TableField(const std::string& column, const Call& c) {
    if (column == "sample") return c.sample;
    if (column == "chr") return c.chrLabel;
    if (column == "start") return std::to_string(c.start);
    if (column == "end") return std::to_string(c.end);
    if (column == "markers") return std::to_string(c.markers);
    if (column == "first_marker") return c.firstMarker;
    if (column == "last_marker") return c.lastMarker;
    if (column == "type") return c.type;
    if (column == "cn") return std::to_string(c.copies);
    if (column == "score") return NumberText(c.score);
    if (column == "p") return NumberText(c.p);
    if (column == "qual") return NumberText(c.qual);
    if (column == "qc") return c.qc;
    return ".";
}

}  // namespace

CallSet ReadCallSet(const std::string& path) {
    CallSet set;
    set.path = path;
    // Decided by the file name before any line is read, so a VCF never reaches the text readers
    // below.
    if (IsVcfPath(path)) {
        VcfCalls vcf = ReadVcfCalls(path);
        set.format = CallFormat::kVcf;
        set.vcfHeader = std::move(vcf.header);
        // A VCF's records go into calls, to be written back, and its samples' calls into carriers;
        // SampleCalls picks the right list for analysis.
        set.calls = std::move(vcf.records);
        set.carriers = std::move(vcf.carriers);
        return set;
    }
    std::vector<FileLine> lines = NonEmptyLines(path);
    // A file without any non-empty line counts as a results file, and ReadResultsFile then settles
    // what becomes of it.
    set.format = !lines.empty() && lines[0].text.starts_with("sample\t") ? CallFormat::kCallsTable
                                                                         : CallFormat::kResults;
    if (set.format == CallFormat::kCallsTable)
        ReadTableCalls(set, lines);
    else
        ReadResultsCalls(set, lines);
    return set;
}

void RequireCallsFile(const CallSet& set, const std::string& command) {
    if (set.format == CallFormat::kVcf)
        throw InputError(set.path + " is a VCF: " + command +
                         " needs a results file or calls table");
}

std::string CallSetText(const CallSet& set, const std::vector<const Call*>& calls) {
    // At most one kind of header is added: vcfHeader is set only for a VCF and columns only for a
    // calls table. A results file starts straight with its calls.
    std::string text = set.vcfHeader;
    for (std::size_t c = 0; c < set.columns.size(); ++c) text += (c ? "\t" : "") + set.columns[c];
    if (set.format == CallFormat::kCallsTable) text += '\n';
    for (const Call* call : calls) {
        text += call->text;
        text += '\n';
    }
    return text;
}

// Returns the line without a line end. A VCF set has no columns, so its result is an empty string.
std::string CallLine(const CallSet& set, const Call& call) {
    if (set.format == CallFormat::kResults) return ResultsLine(call);
    std::string line;
    for (std::size_t c = 0; c < set.columns.size(); ++c)
        line += (c ? "\t" : "") + TableField(set.columns[c], call);
    return line;
}

}  // namespace arraycnv
