/*
 * Builds the parts a run shares between its samples, keeps ownership of them and lends them to a
 * plan as raw pointers. Order matters: the likelihood calibration is read before its reference is
 * made, and the X and Y calling is set up before the mosaic markers that use its label. pointAt
 * comes after the parts it should lend.
 */
#include "pipeline/plan_parts.h"

#include <filesystem>

#include "hmm/likelihood_setup.h"
#include "mosaic/loss_of_x.h"

namespace arraycnv {

void PlanParts::callLikelihoods(const std::string& calibrationPath, ContentDigest& digest) {
    hmm = std::make_unique<HmmPlan>();
    hmm->calibration = ReadHmmCalibration(calibrationPath, &digest);
}

void PlanParts::readyLikelihoods(const Intensity& store, const LikelihoodTables& tables) {
    // Dereferences hmm, so callLikelihoods must have run first.
    hmm->reference = std::make_unique<LikelihoodReference>(LikelihoodReferenceOver(store, tables));
}

void PlanParts::callSexChromosomes(const Intensity& store, const std::string& autosomeLabel,
                                   const std::string& calibrationPath,
                                   const ReferenceFolderCheck& folderCheck) {
    ContentDigest digest;
    const HmmCalibration calibration = hmm ? hmm->calibration
                                           : ReadHmmCalibration(calibrationPath, &digest);
    // The digest is filled only when the calibration was read here; one taken over from hmm leaves
    // it empty, with nothing to check.
    if (!hmm) folderCheck.checkRead(calibrationPath, digest);
    sexChromosomes.emplace(PlanSexChromosomeCalling(store, *sexCheck, calibration, autosomeLabel));
}

void PlanParts::adjustForGc(const GcCovariates& gc) { gcAdjust.emplace(gc); }

void PlanParts::measureQc(const Intensity& store, const GcCovariates* gc) {
    qcMarkers.emplace(QcMarkersOf(store, gc));
}

void PlanParts::pointAt(SamplePlan& plan) const {
    plan.hmm = hmm.get();
    // This address lies inside the PlanParts object, unlike the heap-held hmm and mosaic, so
    // moving the object or setting the part again after pointAt leaves the plan dangling.
    if (gcAdjust) plan.gcAdjust = &*gcAdjust;
    if (qcMarkers) plan.qcMarkers = &*qcMarkers;
    if (sexCheck) plan.sexCheck = &*sexCheck;
    if (sexChromosomes) plan.sexChromosomes = &*sexChromosomes;
    plan.mosaic = mosaic.get();
}

void PlanParts::findMosaics(const Intensity& store, const Vector<double>& frequency,
                            const std::string& mapPath, GenomeBuild build) {
    mosaic = std::make_unique<MosaicPlan>();
    mosaic->markers = MakeMosaicMarkers(store, frequency, build);
    if (sexChromosomes && sexCheck && sexCheck->hasX)
        mosaic->x = MakeXMosaicMarkers(sexCheck->all, sexChromosomes->xLabel, build);
    const std::string calibration = MosaicCalibrationPath(mapPath);
    // Without a calibration file the mosaic plan stays usable, with its calibration unset.
    if (!std::filesystem::exists(calibration)) return;
    ContentDigest digest;
    mosaic->calibration = ReadMosaicCalibration(calibration, &digest);
    ReferenceFolderCheck(FolderOf(mapPath)).checkRead(calibration, digest);
}

}  // namespace arraycnv
