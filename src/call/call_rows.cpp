/*
 * Turns the caller's results lines into calls-table rows and takes the QC verdict out of a QC
 * table row. Emit in call_run.cpp asks QcVerdictOf first and hands the answer to AppendCallsRows,
 * which repeats it on each row of that sample. The type and copy number columns both come from
 * CopyNumberOf, so they agree.
 */
#include "call/call_rows.h"

#include <vector>

#include "formats/results_float.h"
#include "convert/vcf_output.h"
#include "text_io/text_fields.h"

namespace arraycnv {
namespace {

// The QC table's verdict column, counted from 0.
constexpr std::size_t kQcVerdictColumn = 15;

}  // namespace

std::string CallsHeader() {
    return "sample\tchr\tstart\tend\tmarkers\tfirst_marker\tlast_marker\ttype\tcn\tscore\tp\tqual"
           "\tqc\n";
}

const char* CallTypeOf(const ResultRow& row) {
    const int copies = CopyNumberOf(row);
    return copies == 0 ? "HOMDEL" : copies == 1 ? "DEL" : "DUP";
}

void AppendCallsRows(std::string& out, std::string_view resultLines, const std::string& qcVerdict,
                     const std::string& source) {
    std::vector<std::string_view> fields;
    long number = 0;
    while (!resultLines.empty()) {
        const std::size_t end = resultLines.find('\n');
        const std::string_view line = resultLines.substr(0, end);
        // Without a last '\n', end is npos and end + 1 would wrap to 0, removing nothing and
        // looping for ever; dropping the whole rest ends the loop.
        resultLines.remove_prefix(end == std::string_view::npos ? resultLines.size() : end + 1);
        ++number;
        // Parsing comes first so that a refused line throws before fields[1] and fields[11] are
        // indexed unchecked.
        const ResultRow row = ParseResultLine(line, source, number);
        // The label and the two figures as the caller wrote them: the same bytes as its rows.
        SplitTabs(line, fields);
        const std::string tab = "\t";
        out += row.sample + tab + std::string(fields[1]) + tab + std::to_string(row.startPosition) +
               tab + std::to_string(row.endPosition) + tab + std::to_string(row.markerCount) + tab +
               row.firstName + tab + row.lastName + tab + CallTypeOf(row) + tab +
               std::to_string(CopyNumberOf(row)) + tab + std::string(fields[11]) + tab +
               row.pValueText + tab + ResultsFloatText(QualOf(row.pValue)) + tab + qcVerdict + "\n";
    }
}

std::string QcVerdictOf(std::string_view qcRow) {
    // The line end would otherwise stay on a verdict in the last column, and Emit's comparison
    // with "pass" would fail.
    if (!qcRow.empty() && qcRow.back() == '\n') qcRow.remove_suffix(1);
    if (qcRow.empty()) return "NA";
    std::vector<std::string_view> fields;
    SplitTabs(qcRow, fields);
    // Column 15 counted from 0 needs at least 16 fields; a shorter row gives "NA".
    return fields.size() > kQcVerdictColumn ? std::string(fields[kQcVerdictColumn]) : "NA";
}

}  // namespace arraycnv
