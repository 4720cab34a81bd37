#ifndef ARRAYCNV_SIMULATE_PHASED_GENOTYPES_H
#define ARRAYCNV_SIMULATE_PHASED_GENOTYPES_H

#include <cstdint>
#include <vector>

#include "model/marker_map.h"
#include "model/rng.h"
#include "simulate/mosaic_events.h"

namespace arraycnv {

// Phased genotypes in the cohort VCF (--phased), as a phasing tool writes them.
struct PhasingSettings {
    bool phased = false;
    // Switch errors of the phasing per Mb: from each one on, the two haplotypes are swapped.
    double switchErrorsPerMb = 0.0;
};

// A phased genotype in the cohort VCF's genotype codes: kPhasedGenotype + 2 x the first
// haplotype's allele + the second's (0 = A, 1 = B), written first|second.
inline constexpr std::int8_t kPhasedGenotype = 4;

// Turns one sample's B-allele counts (genome-wide, map order; kUnknownGenotype stays) into
// phased genotype codes. Inside each mosaic event they are the event's haplotypes (alleles,
// as ApplyMosaicEvents drew them), the changed one first or second by a coin per event, so
// that the signed BAF shift follows the phase; elsewhere a heterozygous marker's B allele is
// on either haplotype by a coin (without an event the BAF says nothing of it). Then switch
// errors, a Poisson process of settings.switchErrorsPerMb along each autosome, swap the
// haplotypes from each on.
void PhaseGenotypes(const MarkerMap& map, const std::vector<PlantedMosaic>& events,
                    const std::vector<MosaicEventAlleles>& alleles, const PhasingSettings& settings,
                    Rng& rng, std::vector<std::int8_t>& bAlleles);

}  // namespace arraycnv

#endif
