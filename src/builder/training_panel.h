#ifndef ARRAYCNV_BUILDER_TRAINING_PANEL_H
#define ARRAYCNV_BUILDER_TRAINING_PANEL_H

#include <cstdint>
#include <memory>
#include <string>

#include "model/marker_map.h"
#include "model/mosaic.h"
#include "tool/progress_bar.h"
#include "builder/null_genotypes.h"
#include "builder/plink_set.h"

namespace arraycnv {

// Code written for a missing call; the caller counts every code other than 0, 1, 2 as missing.
inline constexpr char kMissingCodeText = '9';

// Writes the training genotype file of a simulated panel: one line per map marker, its name
// and kPanelSize codes, each sample two fresh haplotypes of mosaic (chromosome c drawn from
// Rng::ForStream(seed, c)); copy-number probes get missing codes. Throws InputError when the
// file cannot be written.
void WriteSimulatedPanel(const std::string& path, const HaplotypeMosaic& mosaic, std::uint64_t seed,
                         ProgressBar& progress);

// What WriteCohortPanel took from the cohort.
struct CohortPanel {
    int cohortSamples = 0;  // samples of the .fam
    int panelSamples = 0;   // of them in the panel: all, at most kPanelSize
    int mapSnps = 0;        // map markers that are not copy-number probes
    int matchedSnps = 0;    // of them found in the cohort by name
    int secondAlleleB = 0;  // matched SNPs whose B allele is the .bim's second allele
    int nullSources = 0;    // cohort members lending their genotypes to null samples
};

// Writes the training genotype file from a PLINK cohort: up to kPanelSize samples (a seeded
// choice, kept in .fam order, when there are more), markers matched by name, each code the
// number of B alleles, B being the allele whose panel frequency is nearer the map's frequency
// (the .bim's second allele where the map has none); unmatched markers and copy-number probes
// get missing codes, as do the columns beyond a smaller cohort. Also extracts, for up to
// nullSamples cohort members (those outside the panel first), their codes for the
// calibration into *nullGenotypes. Throws InputError when the cohort has fewer than
// kPanelSize / 2 + 1 samples or shares no SNP name with the map (either way no marker would
// get a population frequency), or on a file fault.
CohortPanel WriteCohortPanel(const std::string& path, const MarkerMap& map, PlinkSet& cohort,
                             std::uint64_t seed, int nullSamples, ProgressBar& progress,
                             std::unique_ptr<NullGenotypes>* nullGenotypes);

}  // namespace arraycnv

#endif
