/*
 * Turns a woman's finished X signal into that of a mosaic loss and describes the loss as one truth
 * row. ApplyXLoss changes lrr and baf in place, so they must already hold a value for each X
 * marker.
 */
#include "simulate/x_loss.h"

#include "simulate/mosaic_events.h"

namespace arraycnv {

void ApplyXLoss(const SexChromosomeReference& reference, const std::vector<SexChromosomeCnv>& cnvs,
                double fraction, const SampleSettings& settings, Rng& rng, std::vector<float>& lrr,
                std::vector<float>& baf) {
    const SexChromosomeMarkers& m = reference.markers;
    auto cnv = cnvs.begin();
    for (int i = 0; i < m.size() && m.chr[static_cast<std::size_t>(i)] == 'X'; ++i) {
        while (cnv != cnvs.end() && cnv->last < i) ++cnv;
        const std::size_t at = static_cast<std::size_t>(i);
        const bool probe = IsCopyNumberProbe(m.name[at]) || m.pfb[at] == kCopyNumberProbePfb;
        const double p = HasFrequency(m.pfb[at]) ? m.pfb[at] : 0.5;
        // Both alleles are drawn before the CNV test below, so a marker inside a CNV still uses up
        // its draws; moving them would change the output for a given seed.
        const int lost = !probe && rng.uniform() < p;
        const int kept = !probe && rng.uniform() < p;
        if (cnv != cnvs.end() && cnv->first <= i) continue;
        ApplyMosaicChange(MosaicChange::Loss, fraction, lost, kept, probe, settings, rng, lrr[at],
                          baf[at]);
    }
}

MosaicTruthRow XLossTruth(const std::string& id, const MarkerMap& map,
                          const SexChromosomeMarkers& markers, double fraction) {
    std::string prefix;
    // The first non-empty label alone decides the prefix: "chr7" gives "chrX", "7" gives "X".
    for (const std::string& label : map.label)
        if (!label.empty()) {
            if (label.rfind("chr", 0) == 0) prefix = "chr";
            break;
        }
    int count = 0;
    while (count < markers.size() && markers.chr[static_cast<std::size_t>(count)] == 'X') ++count;
    MosaicTruthRow row{id, prefix + "X", 0, 0, 1, count, "loss", fraction};
    if (count > 0) {
        row.start = markers.pos.front();
        row.end = markers.pos[static_cast<std::size_t>(count - 1)];
    }
    return row;
}

}  // namespace arraycnv
