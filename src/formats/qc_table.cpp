/*
 * Builds the per-sample quality table and reads such tables back. Writing is driven by kColumns:
 * QcHeader and QcLine walk the same list, so names and cells cannot get out of step. The verdict
 * and its reasons both come from FailedCriteria, which applies the limits to a row. Reading goes
 * through ParseQcTable, which works on text already in memory and leaves it to the caller to
 * decide whether an empty table is an error.
 */
#include "formats/qc_table.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "formats/results_float.h"
#include "text_io/input_error.h"
#include "text_io/text_fields.h"

namespace arraycnv {
namespace {

constexpr const char* kMissing = "NA";

// A value that is not finite becomes NA, and others get a fixed number of decimals, so 0.5 with 4
// decimals reads 0.5000.
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return kMissing;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Gives "none" for an empty list so that the cell is never blank; two failures read like
// "LRR_SD,WF".
std::string Joined(const std::vector<std::string>& words) {
    if (words.empty()) return "none";
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ",") + word;
    return text;
}

// One column: its header name and how a row shows it.
struct QcColumn {
    const char* name;
    // A plain function pointer, so the column lambdas cannot capture anything and must all take
    // both arguments, even where the limits are not used.
    std::string (*value)(const QcRow&, const QcLimits&);
};

// The table's columns, in order; a new figure is one more entry.
const QcColumn kColumns[] = {
    {"sample", [](const QcRow& r, const QcLimits&) { return r.sample; }},
    {"LRR_median", [](const QcRow& r, const QcLimits&) { return ResultsFloatText(r.quality[0]); }},
    {"LRR_robust_SD",
     [](const QcRow& r, const QcLimits&) { return ResultsFloatText(r.quality[1]); }},
    {"LRR_SD", [](const QcRow& r, const QcLimits&) { return Fixed(r.signal.lrrSd, 4); }},
    {"BAF_drift", [](const QcRow& r, const QcLimits&) { return Fixed(r.signal.bafDrift, 5); }},
    {"WF", [](const QcRow& r, const QcLimits&) { return Fixed(r.read.wf, 4); }},
    {"GCWF", [](const QcRow& r, const QcLimits&) { return Fixed(r.read.gcwf, 4); }},
    {"WF_adjusted",
     [](const QcRow& r, const QcLimits&) {
         return r.adjusted ? Fixed(r.adjusted->wf, 4) : kMissing;
     }},
    {"GCWF_adjusted",
     [](const QcRow& r, const QcLimits&) {
         return r.adjusted ? Fixed(r.adjusted->gcwf, 4) : kMissing;
     }},
    {"het_BAF_share", [](const QcRow& r, const QcLimits&) { return Fixed(r.signal.hetShare, 4); }},
    {"sex", [](const QcRow& r, const QcLimits&) { return r.sex; }},
    {"X_het_share", [](const QcRow& r, const QcLimits&) { return Fixed(r.xHetShare, 4); }},
    {"X_LRR_shift", [](const QcRow& r, const QcLimits&) { return Fixed(r.xLrrShift, 4); }},
    {"sex_check", [](const QcRow& r, const QcLimits&) { return r.sexCheck; }},
    {"calls", [](const QcRow& r, const QcLimits&) { return std::to_string(r.calls); }},
    {"QC",
     [](const QcRow& r, const QcLimits& l) {
         // The explicit std::string gives the lambda the return type that the function pointer
         // requires.
         return std::string(FailedCriteria(r, l).empty() ? "pass" : "fail");
     }},
    {"failed", [](const QcRow& r, const QcLimits& l) { return Joined(FailedCriteria(r, l)); }},
};

}  // namespace

// The limits themselves still pass, as the comparisons are strict. A NaN figure compares false and
// adds no criterion. The order of the tests is the order of the words in the "failed" column.
std::vector<std::string> FailedCriteria(const QcRow& row, const QcLimits& limits) {
    std::vector<std::string> failed;
    if (!row.called) failed.push_back("robust_SD");
    if (row.signal.lrrSd > limits.maxLrrSd) failed.push_back("LRR_SD");
    if (row.signal.bafDrift > limits.maxBafDrift) failed.push_back("BAF_drift");
    // The adjusted wave factor replaces the raw one when there is one. Its sign does not count:
    // with a limit of 0.05, -0.06 fails.
    const double wf = row.adjusted ? row.adjusted->wf : row.read.wf;
    if (std::fabs(wf) > limits.maxWf) failed.push_back("WF");
    if (row.sexCheck == "contradicts") failed.push_back("sex");
    return failed;
}

std::string QcHeader() {
    std::string line;
    for (const QcColumn& column : kColumns)
        line += (line.empty() ? "" : "\t") + std::string(column.name);
    return line + '\n';
}

// Uses a flag for the separator where QcHeader tests for an empty line: a first cell may be empty
// and its tab must still be written, while column names are not empty.
std::string QcLine(const QcRow& row, const QcLimits& limits) {
    std::string line;
    bool first = true;
    for (const QcColumn& column : kColumns) {
        if (!first) line += '\t';
        line += column.value(row, limits);
        first = false;
    }
    return line + '\n';
}

// Treats the first line that is not blank as the header and the rest as rows of the same width.
// Text without such a line gives a table with an empty header and no exception, which callers have
// to test for.
QcTableText ParseQcTable(const std::string& kind, const std::string& path, std::string_view text,
                         std::string_view firstColumn) {
    QcTableText table;
    std::vector<std::string_view> fields;
    long number = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        // A last line without a line end runs to the end of the text. When there is a final line
        // end, begin equals the size and no extra line is read.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines, including those made of tabs alone, are skipped after being counted, so
        // reported numbers stay those of the file.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        SplitTabs(line, fields);
        if (table.header.empty()) {
            // An empty firstColumn switches this check off.
            if (!firstColumn.empty() && fields.front() != firstColumn)
                throw FaultAtLine(
                    kind, path, number,
                    "the header's first column must be '" + std::string(firstColumn) + "'");
            table.header.assign(fields.begin(), fields.end());
            continue;
        }
        if (fields.size() != table.header.size())
            throw FaultAtLine(kind, path, number,
                              std::to_string(fields.size()) + " fields where the header has " +
                                  std::to_string(table.header.size()));
        // Copies the fields into strings, so the table does not depend on the text afterwards.
        // rowLines grows in step with rows and gives the line of the row at the same index.
        table.rows.emplace_back(fields.begin(), fields.end());
        table.rowLines.push_back(number);
    }
    return table;
}

QcTableText ReadQcTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("QC table " + path + " could not be opened: " + std::strerror(errno));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QcTableText table = ParseQcTable("QC table", path, text, "sample");
    if (table.header.empty()) throw InputError("QC table " + path + " is empty");
    return table;
}

}  // namespace arraycnv
