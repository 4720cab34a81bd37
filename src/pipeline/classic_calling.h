#ifndef ARRAYCNV_PIPELINE_CLASSIC_CALLING_H
#define ARRAYCNV_PIPELINE_CLASSIC_CALLING_H

#include <string>
#include <vector>

#include "containers/vector.h"
#include "detect/chromosome_calling.h"
#include "detect/sample_calling.h"

namespace arraycnv {

// What one sample's road produced.
struct SampleOutcome {
    Vector<float> quality;               // (LRR median, robust LRR SD) of the raw LRR
    bool called = false;                 // passed the quality gate
    std::vector<ChromosomeCalls> calls;  // slot c: autosome c, when it was called
    std::string progress;                // " 1 2 ... 22": the chromosome numbers called
};

// Normalises the sample's genome-wide lrr and baf in place, then, when it passes the quality
// gate, calls every autosome of the store (or only chrid when it is one; another calls none),
// with the refine mode's stages when refine is set (CallChromosomeRefined).
SampleOutcome CallSample(const SampleReference& ref, Vector<float>& lrr, Vector<float>& baf,
                         int minLen, int chrid, bool refine = false);

}  // namespace arraycnv

#endif
