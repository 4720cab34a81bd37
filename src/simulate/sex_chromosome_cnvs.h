#ifndef ARRAYCNV_SIMULATE_SEX_CHROMOSOME_CNVS_H
#define ARRAYCNV_SIMULATE_SEX_CHROMOSOME_CNVS_H

#include <string>
#include <vector>

#include "model/rng.h"
#include "simulate/cnv_planting.h"
#include "simulate/sex_chromosomes.h"
#include "formats/truth_file.h"

namespace arraycnv {

// Draws count CNVs on the X and Y markers a sample of that sex carries: lengths and gaps as
// settings give them for the autosomes, starts uniform over those markers, none crossing from
// a pseudo-autosomal range into the rest of a male's X. Against two copies (a female's X, the
// pseudo-autosomal ranges) the copy number is 0, 1 or 3 (and 4 with settings.copyNumber4);
// against a male's one copy (the rest of X, and Y) it is 0 or 2, the gain a second copy of
// the same allele. A female carries none on Y. Sorted by first marker. Throws InputError when
// they cannot all be placed.
std::vector<SexChromosomeCnv> PlantSexChromosomeCnvs(const SexChromosomeReference& reference,
                                                     bool male, const PlantingSettings& settings,
                                                     int count, Rng& rng);

// Truth rows of one sample's X and Y CNVs: chromosome kChromosomeX or kChromosomeY, the
// markers' names and positions, the absolute copy number, and 1-based marker indices within
// the chromosome's markers in the reference's order (as the caller numbers X and Y).
std::vector<TruthCnv> TruthOfSexChromosomeCnvs(const std::string& id,
                                               const SexChromosomeMarkers& markers,
                                               const std::vector<SexChromosomeCnv>& cnvs);

}  // namespace arraycnv

#endif
