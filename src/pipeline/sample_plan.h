#ifndef ARRAYCNV_PIPELINE_SAMPLE_PLAN_H
#define ARRAYCNV_PIPELINE_SAMPLE_PLAN_H

#include <memory>

#include "containers/vector.h"
#include "detect/chromosome_calling.h"
#include "detect/sample_calling.h"
#include "hmm/hmm_calibration.h"
#include "hmm/likelihood_caller.h"
#include "normalise/gc_adjustment.h"
#include "normalise/sample_qc.h"
#include "pipeline/sex_check.h"
#include "pipeline/sex_chromosome_calling.h"

namespace arraycnv {

// What the likelihood caller of a --hmm run reads besides each sample's signals.
struct HmmPlan {
    HmmCalibration calibration;
    std::unique_ptr<LikelihoodReference> reference;
};

// What every sample of a run shares: the loaded reference and the calling settings. Each
// stage that is not the classic caller's runs only when its part is set.
struct SamplePlan {
    const SampleReference& reference;
    int minLength;
    int chrid;
    const Vector<float>& pDelColumn;
    const Vector<float>& pDupColumn;
    bool refine = false;                   // the refine mode's stages after the detectors
    const HmmPlan* hmm = nullptr;          // set: the likelihood caller's calls replace the rows
    const GcDesign* gcAdjust = nullptr;    // GC regression of the LRR before normalisation
    const QcMarkers* qcMarkers = nullptr;  // set when the QC row is wanted
    QcLimits qcLimits{};
    PValueTails tails{};                     // --tail-pvalues: the chosen columns' tails
    const SexCheckPlan* sexCheck = nullptr;  // set with --qc, --sex or sexChromosomes
    // Set in a --reference run whose folder holds X or Y markers: they are called too, and
    // chrid may be kChromosomeX or kChromosomeY.
    const SexChromosomeCalling* sexChromosomes = nullptr;
};

}  // namespace arraycnv

#endif
