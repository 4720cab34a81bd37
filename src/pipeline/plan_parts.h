#ifndef ARRAYCNV_PIPELINE_PLAN_PARTS_H
#define ARRAYCNV_PIPELINE_PLAN_PARTS_H

#include <memory>
#include <optional>
#include <string>

#include "pipeline/sample_plan.h"
#include "store/gc_model.h"
#include "store/intensity.h"

namespace arraycnv {

// The run-wide parts of a SamplePlan that the stages build once from the loaded reference,
// owned here so that every sample's plan can point at them. A part left unset leaves its
// stage out.
struct PlanParts {
    std::unique_ptr<HmmPlan> hmm;  // --hmm: the likelihood caller
    std::optional<GcDesign> gcAdjust;
    std::optional<QcMarkers> qcMarkers;
    std::optional<SexCheckPlan> sexCheck;
    std::optional<SexChromosomeCalling> sexChromosomes;

    // Starts the likelihood caller with its calibration; its reference is made by
    // readyLikelihoods once the map is loaded.
    void callLikelihoods(HmmCalibration calibration);

    // The likelihood caller's reference: the store's markers with the population B-allele
    // frequencies of the marker map at mapPath. Throws InputError as ReadMapFrequencies.
    void readyLikelihoods(const Intensity& store, const std::string& mapPath);

    // The GC regression of each sample's LRR before normalisation, on the model gc.
    void adjustForGc(const GcCovariates& gc);

    // The QC row's figures, over the store's markers (with the GC model's columns when gc is
    // given).
    void measureQc(const Intensity& store, const GcCovariates* gc);

    // Points plan's stages at the parts that are set.
    void pointAt(SamplePlan& plan) const;
};

}  // namespace arraycnv

#endif
