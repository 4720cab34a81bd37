#ifndef ARRAYCNV_MODEL_MOSAIC_H
#define ARRAYCNV_MODEL_MOSAIC_H

#include <cstdint>
#include <vector>

#include "model/marker_map.h"
#include "model/rng.h"

namespace arraycnv {

// Settings of the haplotype-copying mosaic.
struct MosaicSettings {
    int founders = 30;               // founder haplotypes per chromosome
    double switchScaleBp = 50000.0;  // founder switch probability 1 - exp(-d / scale)
    double flipProbability = 0.01;   // a copied allele is flipped with this probability
};

// Founder haplotypes per chromosome, drawn from the map's frequencies. New haplotypes copy
// one founder at a time, switching founders between adjacent markers with a probability
// that grows with their distance, so linkage disequilibrium decays over tens of kilobases.
class HaplotypeMosaic {
public:
    // Draws the founders of every chromosome of map from rng. The map must outlive the mosaic.
    HaplotypeMosaic(const MarkerMap& map, const MosaicSettings& settings, Rng& rng);

    // One new haplotype of autosome chr: 0 = A, 1 = B per marker, in map order.
    // Copy-number probes get 0 (they are never genotyped).
    std::vector<std::uint8_t> DrawHaplotype(Rng& rng, int chr) const;

    // As DrawHaplotype, into out (resized to the chromosome's marker count).
    void DrawHaplotypeInto(Rng& rng, int chr, std::vector<std::uint8_t>& out) const;

    const MarkerMap& map() const { return map_; }
    const std::vector<int>& starts() const { return starts_; }

private:
    const MarkerMap& map_;
    MosaicSettings settings_;
    std::vector<int> starts_;
    // founders_[chr][f * n + i]: allele of founder f at marker i of chr (n markers).
    std::vector<std::vector<std::uint8_t>> founders_;
    // switch_[chr][i]: probability of a founder switch between markers i - 1 and i.
    std::vector<std::vector<double>> switch_;
    std::vector<std::vector<std::uint8_t>> isProbe_;
};

}  // namespace arraycnv

#endif
