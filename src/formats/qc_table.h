#ifndef ARRAYCNV_FORMATS_QC_TABLE_H
#define ARRAYCNV_FORMATS_QC_TABLE_H

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "containers/vector.h"
#include "store/intensity.h"

namespace arraycnv {

// Waviness of one sample's LRR (not a number where it cannot be measured).
struct Waviness {
    double wf;    // median absolute deviation of the tile medians from their median
    double gcwf;  // wf times the correlation of the tile medians with the tiles' GC
    int tiles;    // tiles that counted
};

// Spread and BAF figures of one sample's signals (NaN where nothing counts).
struct SignalFigures {
    double lrrSd;     // SD (n - 1) of the LRR values in [-2, 2]
    double bafDrift;  // share of BAF in (0.2, 0.25) or (0.75, 0.8)
    double hetShare;  // share of BAF in the heterozygous band (0.3, 0.7)
};

// Everything one row of the QC table reports about a sample.
struct QcRow {
    std::string sample;
    Vector<float> quality;             // the quality line's figures
    SignalFigures signal;              // of the LRR that was called (after --gc-adjust)
    Waviness read;                     // of the LRR as read
    std::optional<Waviness> adjusted;  // after --gc-adjust, when it ran
    // The sex check (with X markers in the reference): the given or inferred sex, the two
    // figures it rests on, and how a given sex compares with the signal.
    std::string sex = "NA";
    double xHetShare = std::numeric_limits<double>::quiet_NaN();
    double xLrrShift = std::numeric_limits<double>::quiet_NaN();
    std::string sexCheck = "NA";
    bool called = false;  // passed the robust-SD gate
    int calls = 0;        // result rows written
};

// The criteria the sample fails, by column name, in column order: "robust_SD" (the calling
// gate), "LRR_SD", "BAF_drift", "WF", "sex" (a given sex the signal contradicts). A figure that is
// not a number fails nothing.
std::vector<std::string> FailedCriteria(const QcRow& row, const QcLimits& limits);

// The header line of the QC table, with its line end.
std::string QcHeader();

// The row of one sample, tab-separated, with its line end.
std::string QcLine(const QcRow& row, const QcLimits& limits);

// A QC table as text: its header and rows of tab-separated fields, with the 1-based line of
// each row. The caller writes it (--qc); tables made by hand are read too.
struct QcTableText {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<long> rowLines;
};

// The QC table in text, read from path, kind naming it in messages ("KIND PATH:LINE: what").
// Lines of only spaces and tabs are skipped, and one '\r' before a line end is dropped; the
// first line left is the header. Throws InputError when firstColumn is given and the header's
// first column is another, or a row has another number of fields than the header.
QcTableText ParseQcTable(const std::string& kind, const std::string& path, std::string_view text,
                         std::string_view firstColumn = {});

// Reads the caller's QC table at path. Throws InputError naming the file (and line) when it
// cannot be opened (with the system's reason), is empty, lacks the "sample" first column, or
// has a row with another number of fields than the header.
QcTableText ReadQcTable(const std::string& path);

}  // namespace arraycnv

#endif
