#ifndef ARRAYCNV_DETECT_SAMPLE_CALLING_H
#define ARRAYCNV_DETECT_SAMPLE_CALLING_H

#include <string>
#include <vector>

#include "containers/vector.h"
#include "detect/chromosome_calling.h"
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

// What one sample's road produced.
struct SampleOutcome {
    Vector<float> quality;                  // (LRR median, robust LRR SD) of the raw LRR
    bool called = false;                    // passed the quality gate
    std::vector<ChromosomeCalls> calls;     // slot c: autosome c, when it was called
    std::string progress;                   // " 1 2 ... 22": the chromosome numbers called
};

// Normalises the sample's genome-wide lrr and baf in place, then, when it passes the quality
// gate, calls every autosome of the store (or only chrid when it is one; another calls none), with the
// refine mode's stages when refine is set (CallChromosomeRefined).
SampleOutcome CallSample(const SampleReference& ref, Vector<float>& lrr, Vector<float>& baf,
                         int minLen, int chrid, bool refine = false);

}  // namespace arraycnv

#endif
