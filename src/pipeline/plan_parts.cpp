#include "pipeline/plan_parts.h"

#include "hmm/hmm_markers.h"

namespace arraycnv {

void PlanParts::callLikelihoods(HmmCalibration calibration) {
    hmm = std::make_unique<HmmPlan>();
    hmm->calibration = std::move(calibration);
}

void PlanParts::readyLikelihoods(const Intensity& store, const std::string& mapPath) {
    hmm->reference = std::make_unique<LikelihoodReference>(
        MakeHmmMarkers(store, ReadMapFrequencies(mapPath, store)));
}

void PlanParts::adjustForGc(const GcCovariates& gc) { gcAdjust.emplace(gc); }

void PlanParts::measureQc(const Intensity& store, const GcCovariates* gc) {
    qcMarkers.emplace(QcMarkersOf(store, gc));
}

void PlanParts::pointAt(SamplePlan& plan) const {
    plan.hmm = hmm.get();
    if (gcAdjust) plan.gcAdjust = &*gcAdjust;
    if (qcMarkers) plan.qcMarkers = &*qcMarkers;
    if (sexCheck) plan.sexCheck = &*sexCheck;
    if (sexChromosomes) plan.sexChromosomes = &*sexChromosomes;
}

}  // namespace arraycnv
