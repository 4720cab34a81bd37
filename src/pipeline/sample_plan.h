#ifndef ARRAYCNV_PIPELINE_SAMPLE_PLAN_H
#define ARRAYCNV_PIPELINE_SAMPLE_PLAN_H

#include <memory>
#include <optional>

#include "containers/vector.h"
#include "detect/chromosome_calling.h"
#include "detect/sample_calling.h"
#include "hmm/hmm_calibration.h"
#include "hmm/likelihood_caller.h"
#include "mosaic/mosaic_calibration.h"
#include "mosaic/mosaic_caller.h"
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

// What the mosaic caller of a --mosaic run reads besides each sample's signals.
struct MosaicPlan {
    MosaicMarkers markers;
    // A run that calls X and Y with X markers: the X as the mosaic caller reads a woman's.
    MosaicMarkers x;
    MosaicCallSettings settings;
    // The reference's null LOD distribution, when it holds one: each event's false-call rate.
    std::optional<MosaicCalibration> calibration;
};

// What every sample of a run shares: the loaded reference and the calling settings. The
// first five members are required (SamplePlan{reference, minLength, chrid, pDel, pDup}); each
// stage that is not the classic caller's runs only when its part is set (PlanParts builds and
// owns them). Everything it points at must outlive the samples' calls.
struct SamplePlan {
    const SampleReference& reference;  // the store, training genotypes, population BAF
    int minLength;                     // -min: the fewest markers of a call
    int chrid;                         // the one chromosome called, or 0 for all
    const Vector<float>& pDelColumn;   // the p-value tables' columns for minLength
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
    const MosaicPlan* mosaic = nullptr;  // --mosaic: each called sample's mosaic events
};

}  // namespace arraycnv

#endif
