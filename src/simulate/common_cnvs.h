#ifndef ARRAYCNV_SIMULATE_COMMON_CNVS_H
#define ARRAYCNV_SIMULATE_COMMON_CNVS_H

#include <cstdint>
#include <string>
#include <vector>

#include "model/marker_map.h"
#include "model/sample_signal.h"
#include "simulate/cnv_planting.h"

namespace arraycnv {

// Least and greatest allele frequency of a common CNV.
inline constexpr double kLeastCommonFrequency = 0.01;
inline constexpr double kGreatestCommonFrequency = 0.30;

// A CNV of the population: its markers, the copy number of one carried allele (1 for a
// deletion, 3 for a duplication) and the population frequency of that allele, from which a
// cohort's count of carried alleles is set (CommonCnvCarriers).
struct CommonCnv {
    PlantedCnv place;  // cn: the copy number of a heterozygous carrier
    double frequency = 0.0;
};

// Draws count common CNVs from the cohort's seed, on a stream of their own: places as
// PlantCnvs draws them (lengths of settings, no two closer than minGap), deletions and
// duplications alternating, allele frequencies uniform on [kLeastCommonFrequency,
// kGreatestCommonFrequency]. Throws InputError when they cannot all be placed.
std::vector<CommonCnv> DrawCommonCnvs(const std::vector<int>& starts,
                                      const PlantingSettings& settings, int count,
                                      std::uint64_t seed);

// Carried alleles of a CNV of population frequency f in a cohort of `samples`: f x 2 x samples
// rounded to the nearest count.
int CommonCnvAlleles(double frequency, int samples);

// Per sample of the cohort, the common CNVs it carries, in the order of common. Each CNV's
// CommonCnvAlleles are spread over the cohort's 2 x samples alleles (sample k holds alleles 2k
// and 2k + 1) without replacement, from a stream of the seed of that CNV's own, so that the
// cohort holds exactly that many whatever else is drawn: one allele gives the CNV's copy
// number, two give 0 (deletion) or 4 (duplication).
std::vector<std::vector<PlantedCnv>> CommonCnvCarriers(const std::vector<CommonCnv>& common,
                                                       std::uint64_t seed, int samples);

// The common CNVs as a table: chr, first_marker, last_marker, start, end, type (DEL or DUP),
// markers, frequency (the cohort's: its alleles over 2 x samples, to 4 decimals), and carriers
// and alleles among the cohort's samples (carried: per sample the CommonCnvCarriers).
std::string CommonCnvTable(const std::vector<CommonCnv>& common, const MarkerMap& map,
                           const std::vector<std::vector<PlantedCnv>>& carried);

// Writes CommonCnvTable to dir/common_cnvs.tsv and returns its path. Throws InputError when
// it cannot be written.
std::string WriteCommonCnvFile(const std::string& dir, const std::vector<CommonCnv>& common,
                               const MarkerMap& map,
                               const std::vector<std::vector<PlantedCnv>>& carried);

}  // namespace arraycnv

#endif
