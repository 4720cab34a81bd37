#ifndef ARRAYCNV_DETECT_SAMPLE_CALLING_H
#define ARRAYCNV_DETECT_SAMPLE_CALLING_H

#include "containers/vector.h"
#include "store/genotypes.h"
#include "store/intensity.h"

namespace arraycnv {

// Reference data fixed for a run: the store's marker map, offsets and model tables, the
// per-chromosome panel and the genome-wide population BAF. Shared read-only by all samples.
struct SampleReference {
    const Intensity& store;
    const ChromosomeGenotypes& genotypes;
    const Vector<float>& populationBAF;
};

// Normalisation's outlier limit: LRR values beyond this many robust SDs are scaled, not ranked.
inline constexpr int kLrrOutlierMultiplier = 6;

// Quality gate: only samples whose robust LRR SD is below this are called.
inline constexpr float kQualityLimit = 0.5f;

// True when a sample with this robust LRR SD is called: strictly below the limit in single
// precision, so a SD that is not a number fails.
inline bool PassesQualityGate(float robustSD) { return robustSD < kQualityLimit; }

}  // namespace arraycnv

#endif
