#ifndef ARRAYCNV_PIPELINE_QC_TABLE_H
#define ARRAYCNV_PIPELINE_QC_TABLE_H

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "containers/vector.h"
#include "normalise/sample_qc.h"
#include "store/intensity.h"

namespace arraycnv {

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

}  // namespace arraycnv

#endif
