/*
 * Turns a sample's figures into one tab-separated line and judges them against the limits. A
 * single column table drives both the header and the rows, so names and values stay aligned. The
 * verdict and the list of failures both come from FailedCriteria, so they cannot disagree.
 */
#include "pipeline/qc_table.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace arraycnv {
namespace {

constexpr const char* kMissing = "NA";

std::string Fixed(double value, int decimals) {
    // NaN and infinities become NA here, before printf could write its own spelling of them.
    if (!std::isfinite(value)) return kMissing;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The quality line's own format: the stream's default for a float.
std::string AsQualityLine(float value) {
    // Default formatting keeps six significant digits, so 0.1234567 becomes 0.123457; unlike
    // Fixed, it does not turn a NaN into NA.
    std::ostringstream out;
    out << value;
    return out.str();
}

// {"WF", "sex"} gives "WF,sex"; an empty list gives a word, so the column is not left blank.
std::string Joined(const std::vector<std::string>& words) {
    if (words.empty()) return "none";
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ",") + word;
    return text;
}

// One column: its header name and how a row shows it.
struct QcColumn {
    const char* name;
    std::string (*value)(const QcRow&, const QcLimits&);
};

// The table's columns, in order; a new figure is one more entry.
const QcColumn kColumns[] = {
    {"sample", [](const QcRow& r, const QcLimits&) { return r.sample; }},
    {"LRR_median", [](const QcRow& r, const QcLimits&) { return AsQualityLine(r.quality[0]); }},
    {"LRR_robust_SD", [](const QcRow& r, const QcLimits&) { return AsQualityLine(r.quality[1]); }},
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
         // The explicit std::string gives the lambda the return type of QcColumn::value; returning
         // a bare literal, it would not convert to that function pointer.
         return std::string(FailedCriteria(r, l).empty() ? "pass" : "fail");
     }},
    {"failed", [](const QcRow& r, const QcLimits& l) { return Joined(FailedCriteria(r, l)); }},
};

}  // namespace

std::vector<std::string> FailedCriteria(const QcRow& row, const QcLimits& limits) {
    std::vector<std::string> failed;
    if (!row.called) failed.push_back("robust_SD");
    // Comparisons are strict: a figure equal to its limit passes, and so does a NaN, since
    // comparing it yields false.
    if (row.signal.lrrSd > limits.maxLrrSd) failed.push_back("LRR_SD");
    if (row.signal.bafDrift > limits.maxBafDrift) failed.push_back("BAF_drift");
    // The adjusted waviness replaces the one as read when present: with a limit of 0.05, 0.08 as
    // read and 0.03 adjusted passes.
    const double wf = row.adjusted ? row.adjusted->wf : row.read.wf;
    // The magnitude is tested because the factor can be negative: -0.08 fails a limit of 0.05 just
    // as 0.08 does.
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

std::string QcLine(const QcRow& row, const QcLimits& limits) {
    std::string line;
    // A flag, not line.empty() as in QcHeader, because an empty sample name leaves the line empty
    // after the first column, and its tab must still be written.
    bool first = true;
    for (const QcColumn& column : kColumns) {
        if (!first) line += '\t';
        line += column.value(row, limits);
        first = false;
    }
    return line + '\n';
}

}  // namespace arraycnv
