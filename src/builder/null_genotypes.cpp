/*
 * Produces the signals of copy-number-2 samples from one of two genotype sources, fixed by the
 * constructor used. With a mosaic set, Simulate passes the whole job on; otherwise it assembles
 * B-allele counts for one cohort member and simulates signals from those.
 */
#include "builder/null_genotypes.h"

#include "store/genotypes.h"

namespace arraycnv {

NullGenotypes::NullGenotypes(const HaplotypeMosaic& mosaic) : mosaic_(&mosaic) {}

NullGenotypes::NullGenotypes(std::vector<std::uint8_t> codes, int members,
                             std::vector<double> frequency)
    : codes_(std::move(codes)), members_(members), frequency_(std::move(frequency)) {}

void NullGenotypes::Simulate(const MarkerMap& map, int sample, const SampleSettings& settings,
                             Rng& rng, std::vector<float>& lrr, std::vector<float>& baf) const {
    if (mosaic_) {
        SimulateSampleSignals(map, *mosaic_, {}, settings, rng, lrr, baf);
        return;
    }
    const int member = sample % members_;
    std::vector<std::uint8_t> bAlleles(map.size());
    for (int g = 0; g < map.size(); ++g) {
        std::uint8_t code = codes_[static_cast<std::size_t>(g) * members_ + member];
        if (!IsCalled(code)) {
            const double p = frequency_[g];
            // Two independent draws, one per chromosome copy: at p = 0.3 a count of 1 has
            // probability 0.42. Only missing calls use up random numbers here.
            code = static_cast<std::uint8_t>((rng.uniform() < p) + (rng.uniform() < p));
        }
        bAlleles[g] = code;
    }
    SimulateNormalSignals(map, bAlleles, settings, rng, lrr, baf);
}

}  // namespace arraycnv
