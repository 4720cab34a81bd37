#ifndef ARRAYCNV_COHORT_COHORT_VCF_H
#define ARRAYCNV_COHORT_COHORT_VCF_H

#include <string>
#include <vector>

#include "cohort/cnv_regions.h"

namespace arraycnv {

// One sample's genotype at a region.
struct SampleGenotype {
    bool genotyped = false;  // false: ./. (failed QC, too few markers with signal, unknown sex)
    bool haploid = false;    // a male's X or Y: one allele
    int copies = 2;
    int quality = -1;      // GQ; -1 where the genotype comes from calls (X and Y)
    bool called = false;   // one of the region's calls is the sample's
    double meanLrr = 0.0;  // the re-test's figures; NaN where not measured
    double heterozygousShare = 0.0;
};

// A region with its markers and every sample's genotype, in the order of the samples.
struct GenotypedRegion {
    const CnvRegion* region = nullptr;
    int markers = 0;  // markers of the reference map from start to end; 0 on X and Y
    std::vector<SampleGenotype> samples;
};

// Alleles of the region's variant a copy number holds: for a loss, 2 - copies (at most the
// sample's 1 or 2 alleles); for a gain copies - 2 (copies - 1 haploid), at most 2 (1).
int AltAlleles(bool loss, int copies, bool haploid);

// The VCF 4.2 text: header, one record per region with INFO SVTYPE, END, SVLEN, IMPRECISE,
// NMARKERS, CALLS (samples whose call made the region), UNCALLED (carriers by genotype
// without such a call), AC, AN (alleles of the genotyped samples: 2 each, 1 for a haploid
// genotype) and AF = AC / AN; FORMAT GT:CN:GQ:FT:LRRM:HETS per sample, FT "PASS", "Uncalled"
// (a carrier without a call) or "Unconfirmed" (a call the genotype does not carry). POS is
// the base before the region's start, as REF's padding base N.
std::string CohortVcfText(const std::vector<GenotypedRegion>& regions,
                          const std::vector<std::string>& sampleIds);

// The regions as a BED: chromosome, 0-based start, end, name (DEL_<n> or DUP_<n>, its record's
// ID), calls, span start (0-based) and span end.
std::string RegionsBedText(const std::vector<GenotypedRegion>& regions);

}  // namespace arraycnv

#endif
