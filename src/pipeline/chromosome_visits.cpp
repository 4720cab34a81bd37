/*
 * Normalises a sample's genome-wide signals in place, then copies them out per chromosome and
 * hands the copies to a callback. The robust SD that normalisation returns decides, before the
 * loop starts, whether there are any visits.
 */
#include "pipeline/chromosome_visits.h"

#include "normalise/normalization.h"

namespace arraycnv {

Vector<float> NormaliseSampleSignals(Vector<float>& lrr, Vector<float>& baf) {
    return NormalizeSample(lrr, baf, kLrrOutlierMultiplier);
}

Vector<float> NormaliseAndVisitChromosomes(const SampleReference& ref, Vector<float>& lrr,
                                           Vector<float>& baf, int chrid,
                                           const ChromosomeVisit& visit) {
    Vector<float> quality = NormaliseSampleSignals(lrr, baf);
    if (!PassesQualityGate(quality[1])) return quality;

    const Intensity& store = ref.store;
    for (int c = 1; c <= store.autosomes; ++c) {
        if (chrid != 0 && chrid != c) continue;
        const int offset = store.chrStart[c];
        // The next chromosome's start ends this one, so chrStart needs an entry past the last
        // autosome. Starts of 500 and 800 give n = 300 at offset 500.
        const int n = store.chrStart[c + 1] - offset;
        Vector<float> chrLRR(n, 0.0f), chrBAF(n, 0.0f), chrPopulationBAF(n, 0.0f);
        chrLRR.copy(lrr.data() + offset);
        chrBAF.copy(baf.data() + offset);
        chrPopulationBAF.copy(ref.populationBAF.data() + offset);
        const ChromosomeReference chromosome{ref.genotypes[c], chrPopulationBAF, store.zScoreTable,
                                             store.ncpBAFMean, store.corLDStd};
        // The stretches are locals of this iteration, so a visitor must copy what it keeps.
        visit(c, chrLRR, chrBAF, chromosome);
    }
    return quality;
}

}  // namespace arraycnv
