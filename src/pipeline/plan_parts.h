#ifndef ARRAYCNV_PIPELINE_PLAN_PARTS_H
#define ARRAYCNV_PIPELINE_PLAN_PARTS_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mosaic/centromeres.h"
#include "pipeline/sample_plan.h"
#include "text_io/checksum.h"
#include "reference_folder/gc_model.h"
#include "reference_folder/likelihood_tables.h"
#include "store/intensity.h"
#include "reference_folder/reference_check.h"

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
    std::unique_ptr<MosaicPlan> mosaic;

    // Starts the likelihood caller with its calibration, read from calibrationPath (its size
    // and checksum taken into digest); its reference is made by readyLikelihoods once the map
    // is loaded. Throws InputError as ReadHmmCalibration.
    void callLikelihoods(const std::string& calibrationPath, ContentDigest& digest);

    // The likelihood caller's reference: the store's markers over tables, their per-run
    // tables (MakeLikelihoodTables), which must outlive it.
    void readyLikelihoods(const Intensity& store, const LikelihoodTables& tables);

    // The likelihood model's calling of the sex check's X and Y markers (sexCheck must be
    // set), with the likelihood caller's calibration, or without --hmm the one read from
    // calibrationPath and checked against folderCheck; autosomeLabel is one of the map's
    // autosome labels, whose prefix X and Y take. Throws InputError as ReadHmmCalibration and
    // ReferenceFolderCheck::checkRead.
    void callSexChromosomes(const Intensity& store, const std::string& autosomeLabel,
                            const std::string& calibrationPath,
                            const ReferenceFolderCheck& folderCheck);

    // The GC regression of each sample's LRR before normalisation, on the model gc.
    void adjustForGc(const GcCovariates& gc);

    // The QC row's figures, over the store's markers (with the GC model's columns when gc is
    // given).
    void measureQc(const Intensity& store, const GcCovariates* gc);

    // The mosaic caller: the store's markers (by the labels they carry now) with frequency,
    // the likelihood caller's frequency of each (LikelihoodTables), and the build's
    // centromeres; with the null calibration beside the
    // map (MosaicCalibrationPath) when the folder holds one, checked against the folder's
    // manifest where it has one; with the X and Y calling (set before) and X markers, the X
    // for women's events. Throws InputError as ReadMosaicCalibration and
    // ReferenceFolderCheck::checkRead.
    void findMosaics(const Intensity& store, const Vector<double>& frequency,
                     const std::string& mapPath, GenomeBuild build);

    // Points plan's stages at the parts that are set.
    void pointAt(SamplePlan& plan) const;
};

}  // namespace arraycnv

#endif
