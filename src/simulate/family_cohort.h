#ifndef ARRAYCNV_SIMULATE_FAMILY_COHORT_H
#define ARRAYCNV_SIMULATE_FAMILY_COHORT_H

#include <functional>
#include <string>
#include <vector>

#include "model/marker_map.h"
#include "simulate/cohort.h"

namespace arraycnv {

// Families instead of unrelated samples: trios of father, mother and child.
struct FamilySettings {
    int trios = 0;            // 0: no families
    double deNovoRate = 1.0;  // mean de novo CNVs per child (Poisson)
    int sharedCnvs = 0;       // CNVs per trio that both parents carry at the same markers
};

// The child's CNVs and where each came from: "father", "mother", "both" or "de-novo".
struct ChildCnv {
    TruthCnv cnv;
    std::string origin;
};

// Header line of the origins file: the truth file's columns and "origin".
std::string OriginsHeader();

// Paths written by SimulateFamilies besides those of a cohort.
struct FamilyFiles {
    CohortFiles cohort;    // intensity files, sample list, truth of every sample
    std::string pedigree;  // PLINK .fam: family, individual, father, mother, sex, phenotype
    std::string origins;   // the children's CNVs with their origin
};

// Writes settings.trios trios into outDir: "<prefix><t>_father", "_mother", "_child". Each
// parent carries cohort.planting.cnvs CNVs of its own (the mother's placed apart from the
// father's) and settings.sharedCnvs one-copy deletions or duplications that both carry at
// the same markers, as common CNVs are carried. The child receives from each parent, chromosome by
// chromosome, one of the parent's two haplotypes with one crossover; at each parental CNV it
// takes the haplotype carrying the CNV with probability 1/2 (a homozygous deletion is on
// both, so it always passes on one deleted copy). Then de novo one-copy deletions and
// duplications (equally likely, Poisson in number) are placed apart from every parental CNV on
// a haplotype of either parent. Trio t draws from its own random stream of the seed. With
// vcf, every sample is also added to it, with its genotype where it has two copies.
FamilyFiles SimulateFamilies(const MarkerMap& map, const CohortSettings& cohort,
                             const FamilySettings& settings, const std::string& outDir,
                             const std::function<void(int, const std::string&)>& progress,
                             CohortVcf* vcf = nullptr);

}  // namespace arraycnv

#endif
