#ifndef ARRAYCNV_PIPELINE_CHROMOSOME_VISITS_H
#define ARRAYCNV_PIPELINE_CHROMOSOME_VISITS_H

#include <functional>

#include "containers/vector.h"
#include "detect/chromosome_calling.h"
#include "detect/sample_calling.h"

namespace arraycnv {

// Sees one autosome of a normalised sample: its number, its stretch of the LRR and BAF and the
// reference it is called against.
using ChromosomeVisit =
    std::function<void(int chromosome, const Vector<float>& lrr, const Vector<float>& baf,
                       const ChromosomeReference& reference)>;

// The caller's normalisation of one sample's genome-wide lrr and baf, in place (LRR values
// beyond kLrrOutlierMultiplier robust SDs keep their scaled value). Returns the quality
// figures (LRR median, robust LRR SD) of the LRR before it; the sample's chromosomes are
// called when PassesQualityGate(figures[1]).
Vector<float> NormaliseSampleSignals(Vector<float>& lrr, Vector<float>& baf);

// The road every sample takes before its chromosomes are called, for the caller and the
// calibration of its p-value tables alike: normalises the genome-wide lrr and baf in place
// (NormaliseSampleSignals), then, when the sample passes the quality gate, cuts each
// autosome's stretch of them (every autosome of the store, or only chrid when it is not 0)
// and visits it, in chromosome order; an autosome of no marker is visited with empty
// stretches. Returns the quality figures of the LRR before normalisation.
Vector<float> NormaliseAndVisitChromosomes(const SampleReference& ref, Vector<float>& lrr,
                                           Vector<float>& baf, int chrid,
                                           const ChromosomeVisit& visit);

}  // namespace arraycnv

#endif
