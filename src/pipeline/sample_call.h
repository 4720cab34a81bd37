#ifndef ARRAYCNV_PIPELINE_SAMPLE_CALL_H
#define ARRAYCNV_PIPELINE_SAMPLE_CALL_H

#include <string>
#include <vector>

#include "containers/vector.h"
#include "pipeline/captured_streams.h"
#include "pipeline/sample_plan.h"
#include "store/extra_markers.h"

namespace arraycnv {

// One sample's signals as read: the map's markers in store order and, with a sex check, the
// reference's X and Y markers in the order of its marker table.
struct SampleSignals {
    std::string id;
    Vector<float> lrr;
    Vector<float> baf;
    ExtraSignals x;
};

// What calling one sample produced.
struct SampleCallResult {
    // The sample's messages for standard error and its quality line for standard output, in
    // the order a run writes them.
    std::vector<StreamPiece> messages;
    std::string lines;      // the results-file rows, each with its line end
    Vector<float> quality;  // the quality line's figures: LRR median and robust LRR SD
    bool called = false;    // passed the quality gate
    std::string qcRow;      // with plan.qcMarkers: the sample's QC table row; else empty
};

// Calls one sample, stage by stage: the sex check, the QC figures, the GC adjustment, the
// classic normalisation and detectors (with the refine mode's stages), the likelihood caller,
// then X and Y. Rewrites signals.lrr and signals.baf (GC-adjusted, then normalised).
SampleCallResult CallOneSample(const SamplePlan& plan, SampleSignals& signals);

}  // namespace arraycnv

#endif
