#ifndef ARRAYCNV_COHORT_PLINK_CNV_COMMAND_H
#define ARRAYCNV_COHORT_PLINK_CNV_COMMAND_H

#include <string>
#include <vector>

#include "cohort/call_set.h"
#include "cohort/sample_table.h"

namespace arraycnv {

// PLINK's TYPE of a call, its copy number, except that a gain of a male's one X or Y copy
// (copy number 2 there) is written 3: PLINK knows no gain to 2 copies.
int PlinkCnvType(const Call& call);

// PLINK's chromosome code: 1-22 (any autosome number), X 23, Y 24.
int PlinkChromosome(int chr);

// The three files PLINK reads with --cfile PREFIX: PREFIX.cnv (FID IID CHR BP1 BP2 TYPE SCORE
// SITES, a header line, one row per call in input order, SampleCalls: a VCF's carriers; a
// score of NaN written 0), PREFIX.fam (one row per sample) and
// PREFIX.cnv.map (a marker at every distinct start and end of a chromosome's calls, named
// p<chr>-<position>, as --cnv-make-map makes one). samples gives the .fam rows and each
// call's family; every call's sample must be among them. Throws InputError naming the call's
// line otherwise, or when a sample ID holds white space.
struct PlinkCnvFiles {
    std::string cnv;
    std::string fam;
    std::string map;
};
PlinkCnvFiles PlinkCnvText(const CallSet& set, const std::vector<SampleRow>& samples);

// Help text of `plink-cnv`.
std::string PlinkCnvUsage();

// Runs `plink-cnv` (args[0] is "plink-cnv"); returns the exit status.
int RunPlinkCnvCommand(const std::vector<std::string>& args);

}  // namespace arraycnv

#endif
