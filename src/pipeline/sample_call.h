#ifndef ARRAYCNV_PIPELINE_SAMPLE_CALL_H
#define ARRAYCNV_PIPELINE_SAMPLE_CALL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "containers/vector.h"
#include "pipeline/sample_plan.h"
#include "store/extra_markers.h"

namespace arraycnv {

// One sample's signals as read. lrr and baf hold the map's markers in store order
// (plan.reference.store.markerTotal() values, missing values as the sample readers leave
// them); x holds the reference's X and Y markers in the order of plan.sexCheck->table, and is
// read only when the plan has a sex check with such markers.
struct SampleSignals {
    std::string id;  // the sample's ID, as the rows, the quality line and the QC row name it
    Vector<float> lrr;
    Vector<float> baf;
    ExtraSignals x;
    // Per map marker, the phase of a heterozygous phased genotype (+1, -1; 0: none) for the
    // mosaic caller; empty where the input gives no genotypes.
    std::vector<std::int8_t> phase;
};

// What calling one sample produced. Nothing of it has been written anywhere: the caller's
// file-driven loop writes messages to standard error with qualityLine at qualityLineAt of them
// (on standard output), rows to the results file and qcRow to the QC table.
struct SampleCallResult {
    std::string rows;         // the results-file rows, each with its line end; "" when none
    std::string qualityLine;  // ID, LRR median, robust LRR SD (QualityLine), with its line end
    std::string qcRow;        // with plan.qcMarkers: the sample's QC-table row; else ""
    std::string mosaicRows;   // with plan.mosaic: the sample's mosaic-table rows, if called
    Vector<float> quality;    // the quality line's figures, of the LRR before normalisation
    bool called = false;      // passed the quality gate, so its chromosomes were called
    // The progress and notes of the sample for a log, each starting with a line end; a run
    // writes the quality line after the first qualityLineAt characters.
    std::string messages;
    std::size_t qualityLineAt = 0;
};

// Calls one sample, stage by stage: the sex check (plan.sexCheck), the QC figures
// (plan.qcMarkers), the GC adjustment (plan.gcAdjust), the classic normalisation and detectors
// (with the refine mode's stages for plan.refine or plan.hmm), the likelihood caller
// (plan.hmm: its calls replace the detectors' rows), X and Y (plan.sexChromosomes), then the
// mosaic events (plan.mosaic; of the autosomes, and a woman's X events or a man's loss of Y
// where X and Y are called), of the signals as read (GC-adjusted with plan.gcAdjust).
// Rewrites signals.lrr and signals.baf (GC-adjusted, then normalised). Only reads the plan, so
// one plan serves many samples on many threads at once.
SampleCallResult CallOneSample(const SamplePlan& plan, SampleSignals& signals);

}  // namespace arraycnv

#endif
