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
// deletion, 3 for a duplication) and the frequency of that allele.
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

// The common CNVs sample k carries, each allele drawn with its frequency from the sample's
// own stream: one allele gives the CNV's copy number, two give 0 (deletion) or 4
// (duplication). Sorted by place.
std::vector<PlantedCnv> CarriedCommonCnvs(const std::vector<CommonCnv>& common, std::uint64_t seed,
                                          int k);

// The common CNVs as a table: chr, first_marker, last_marker, start, end, type (DEL or DUP),
// markers, frequency (the allele frequency drawn), and carriers and alleles among the
// cohort's samples (carried: per sample the CarriedCommonCnvs).
std::string CommonCnvTable(const std::vector<CommonCnv>& common, const MarkerMap& map,
                           const std::vector<std::vector<PlantedCnv>>& carried);

// Writes CommonCnvTable to dir/common_cnvs.tsv and returns its path. Throws InputError when
// it cannot be written.
std::string WriteCommonCnvFile(const std::string& dir, const std::vector<CommonCnv>& common,
                               const MarkerMap& map,
                               const std::vector<std::vector<PlantedCnv>>& carried);

}  // namespace arraycnv

#endif
