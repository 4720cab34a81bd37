/*
 * Builds founder haplotypes for each autosome and draws new haplotypes as noisy copies of them.
 * The constructor fills the founder alleles, switch probabilities and probe flags once; drawing
 * only reads these and advances the caller's generator, so results depend on the order of draws.
 */
#include "model/mosaic.h"

#include <cmath>

namespace arraycnv {

namespace {

// Founder allele frequency of a marker: its map frequency, 1/2 when unknown.
double FounderFrequency(double pfb) { return HasFrequency(pfb) ? pfb : 0.5; }

}  // namespace

HaplotypeMosaic::HaplotypeMosaic(const MarkerMap& map, const MosaicSettings& settings, Rng& rng)
    : map_(map),
      settings_(settings),
      starts_(ChromosomeStarts(map)),
      founders_(starts_.size() - 1),
      switch_(starts_.size() - 1),
      isProbe_(starts_.size() - 1) {
    const int k = settings_.founders;
    for (int c = 1; c <= map.autosomes(); ++c) {
        const int begin = starts_[c];
        const int n = starts_[c + 1] - begin;
        auto& founders = founders_[c];
        auto& switches = switch_[c];
        auto& probe = isProbe_[c];
        founders.assign(static_cast<std::size_t>(k) * n, 0);
        switches.assign(n, 0.0);
        probe.assign(n, 0);
        for (int i = 0; i < n; ++i) {
            probe[i] = IsCopyNumberProbe(map.name[begin + i]) ? 1 : 0;
            if (i > 0) {
                const double d = static_cast<double>(map.pos[begin + i] - map.pos[begin + i - 1]);
                // Map order keeps d from being negative. At the default scale 50000 bp gives 1 -
                // exp(-1), about 0.63; markers at the same position give 0 and never switch.
                switches[i] = 1.0 - std::exp(-d / settings_.switchScaleBp);
            }
        }
        for (int f = 0; f < k; ++f) {
            for (int i = 0; i < n; ++i) {
                const double p = FounderFrequency(map.pfb[begin + i]);
                // Probes take a draw too, so which markers are probes does not shift the numbers
                // of later ones.
                const bool b = rng.uniform() < p;
                founders[static_cast<std::size_t>(f) * n + i] = probe[i] ? 0 : (b ? 1 : 0);
            }
        }
    }
}

std::vector<std::uint8_t> HaplotypeMosaic::DrawHaplotype(Rng& rng, int chr) const {
    std::vector<std::uint8_t> out;
    DrawHaplotypeInto(rng, chr, out);
    return out;
}

void HaplotypeMosaic::DrawHaplotypeInto(Rng& rng, int chr, std::vector<std::uint8_t>& out) const {
    const int n = starts_[chr + 1] - starts_[chr];
    const auto k = static_cast<std::uint64_t>(settings_.founders);
    const auto& founders = founders_[chr];
    const auto& switches = switch_[chr];
    const auto& probe = isProbe_[chr];
    out.resize(n);
    // An empty chromosome takes no draw from rng.
    if (n == 0) return;
    std::uint64_t current = rng.below(k);
    for (int i = 0; i < n; ++i) {
        // The test k > 1 keeps below from being called with 0.
        if (i > 0 && k > 1 && rng.uniform() < switches[i]) {
            // A switch always moves to another founder.
            const std::uint64_t other = rng.below(k - 1);
            // Steps over current: with 30 founders and current 5, a draw of 4 stays 4, 5 becomes 6
            // and 28 becomes 29.
            current = other >= current ? other + 1 : other;
        }
        std::uint8_t allele = founders[current * n + i];
        if (rng.uniform() < settings_.flipProbability) allele ^= 1;
        out[i] = probe[i] ? 0 : allele;
    }
}

}  // namespace arraycnv
