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
                                  const SignalModel& model, Rng& rng, std::vector<float>& lrr,
                                  std::vector<float>& baf) {
    const SexChromosomeMarkers& m = reference.markers;
    lrr.resize(static_cast<std::size_t>(m.size()));
    baf.resize(static_cast<std::size_t>(m.size()));
    for (int i = 0; i < m.size(); ++i) {
        const int copies = SexChromosomeCopies(reference, i, male);
        const bool probe = IsCopyNumberProbe(m.name[i]) || m.pfb[i] == kCopyNumberProbePfb;
        const double p = HasFrequency(m.pfb[i]) ? m.pfb[i] : 0.5;
        int bAlleles = 0;
        for (int copy = 0; copy < copies; ++copy) bAlleles += !probe && rng.uniform() < p;
        lrr[static_cast<std::size_t>(i)] = DrawLrr(rng, model, copies);
        baf[static_cast<std::size_t>(i)] = DrawBaf(rng, model, copies, bAlleles);
    }
}

}  // namespace arraycnv
