#include "simulate/sex_chromosomes.h"

#include <cmath>

#include "model/marker_map.h"

namespace arraycnv {

bool IsMaleSample(int k, double maleShare) {
    return std::floor((k + 1) * maleShare) > std::floor(k * maleShare);
}

int SexChromosomeCopies(const SexChromosomeReference& reference, int i, bool male) {
    const SexChromosomeMarkers& m = reference.markers;
    if (m.chr[i] == 'Y') return male ? 1 : 0;
    return !male || InRanges(reference.pseudoautosomal, m.pos[i]) ? 2 : 1;
}

void SimulateSexChromosomeSignals(const SexChromosomeReference& reference, bool male,
                                  const std::vector<SexChromosomeCnv>& cnvs,
                                  const SampleSettings& settings, Rng& rng, std::vector<float>& lrr,
                                  std::vector<float>& baf) {
    const SexChromosomeMarkers& m = reference.markers;
    lrr.resize(static_cast<std::size_t>(m.size()));
    baf.resize(static_cast<std::size_t>(m.size()));
    auto cnv = cnvs.begin();
    for (int i = 0; i < m.size(); ++i) {
        while (cnv != cnvs.end() && cnv->last < i) ++cnv;
        const bool changed = cnv != cnvs.end() && cnv->first <= i;
        const int copies = SexChromosomeCopies(reference, i, male);
        const bool probe = IsCopyNumberProbe(m.name[i]) || m.pfb[i] == kCopyNumberProbePfb;
        const double p = HasFrequency(m.pfb[i]) ? m.pfb[i] : 0.5;
        // The sample's own copies, each with B at the marker's frequency; a CNV then keeps one
        // of two copies, or repeats one (a male's only copy) so that a gain adds the allele it
        // copies and nothing else.
        int alleles[2] = {0, 0};
        for (int copy = 0; copy < copies; ++copy) alleles[copy] = !probe && rng.uniform() < p;
        const int cn = changed ? cnv->cn : copies;
        int bAlleles = alleles[0] + alleles[1];
        if (changed && cn < copies) bAlleles = cn == 0 ? 0 : alleles[cnv->copied];
        if (changed && cn > copies) bAlleles += (cn - copies) * alleles[cnv->copied];
        const std::size_t at = static_cast<std::size_t>(i);
        DrawMarker(rng, settings, m.pos[i], cn, bAlleles, 0.0, lrr[at], baf[at]);
    }
}

}  // namespace arraycnv
