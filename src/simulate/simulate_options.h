#ifndef ARRAYCNV_SIMULATE_SIMULATE_OPTIONS_H
#define ARRAYCNV_SIMULATE_SIMULATE_OPTIONS_H

#include <string>

#include "cli/option_table.h"
#include "simulate/cohort.h"
#include "simulate/family_cohort.h"

namespace arraycnv {

// Everything arraycnv-simulate reads from its command line; the initialisers are the defaults
// --help shows.
struct SimulateOptions {
    std::string referenceDir;
    int platform = 0;  // 0, 1, 2: the 550k, 610k, 660k marker map of the reference
    std::string outDir;
    std::string vcfPath;  // --vcf: the cohort also as one multi-sample VCF or BCF
    CohortSettings cohort;
    FamilySettings family;  // trios instead of unrelated samples when family.trios > 0
    // --samples or --null-samples was given (even at its default), which --trios refuses.
    bool unrelatedCountsGiven = false;
    bool help = false;
    bool version = false;
};

// The options of arraycnv-simulate, bound to options (which must outlive the table). A value
// out of its option's range throws UsageError while parsing.
OptionTable SimulateOptionTable(SimulateOptions& options);

// The usage line and summary --help starts with.
std::string SimulateUsageLine();

// Checks what no single option can: --reference and --out given, --null-samples within
// --samples, --min-length within --max-length, the sample ID prefix, the --vcf name, and the
// unrelated-sample options (--mosaic-x-loss among them) not with --trios. Throws UsageError
// with the first fault.
void Validate(const SimulateOptions& options);

// Path of the platform's marker map in the reference folder: DIR/Illumina.<n>k.pfb, or
// DIR/configfile/Illumina.<n>k.pfb when only that exists.
std::string MarkerMapPath(const SimulateOptions& options);

}  // namespace arraycnv

#endif
