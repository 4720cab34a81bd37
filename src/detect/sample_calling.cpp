/*
 * Takes one sample from raw signals to calls: it normalises the whole genome, applies the quality
 * gate, then cuts out each chosen chromosome and runs the plain or refined caller on it.
 */
#include "detect/sample_calling.h"

#include "detect/refined_calling.h"
#include "normalise/normalization.h"

namespace arraycnv {

SampleOutcome CallSample(const SampleReference& ref, Vector<float>& lrr, Vector<float>& baf,
                         int minLen, int chrid, bool refine) {
    SampleOutcome outcome;
    // Sized before the gate and indexed by chromosome number from 1, so entry 0 stays unused and a
    // rejected sample still has its full set of default entries.
    outcome.calls.resize(static_cast<std::size_t>(ref.store.autosomes) + 1);
    outcome.quality = NormalizeSample(lrr, baf, kLrrOutlierMultiplier);
    outcome.called = PassesQualityGate(outcome.quality[1]);
    if (!outcome.called) return outcome;

    const Intensity& store = ref.store;
    for (int c = 1; c <= store.autosomes; ++c) {
        // A chrid of 0 selects every autosome.
        if (chrid != 0 && chrid != c) continue;
        outcome.progress += ' ';
        outcome.progress += std::to_string(c);
        const int offset = store.chrStart[c];
        // Offsets are half-open: starts of 100 and 250 give 150 markers, 100..249.
        const int n = store.chrStart[c + 1] - offset;
        Vector<float> chrLRR(n, 0.0f), chrBAF(n, 0.0f), chrPopulationBAF(n, 0.0f);
        chrLRR.copy(lrr.data() + offset);
        chrBAF.copy(baf.data() + offset);
        chrPopulationBAF.copy(ref.populationBAF.data() + offset);
        const ChromosomeReference chromosome{ref.genotypes[c], chrPopulationBAF, store.zScoreTable,
                                             store.ncpBAFMean, store.corLDStd};
        outcome.calls[c] = refine ? CallChromosomeRefined(chrLRR, chrBAF, minLen, chromosome)
                                  : CallChromosome(chrLRR, chrBAF, minLen, chromosome);
    }
    return outcome;
}

}  // namespace arraycnv
