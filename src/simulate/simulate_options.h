#ifndef ARRAYCNV_SIMULATE_SIMULATE_OPTIONS_H
#define ARRAYCNV_SIMULATE_SIMULATE_OPTIONS_H

#include <ostream>
#include <string>

#include "simulate/cohort.h"
#include "simulate/family_cohort.h"

namespace arraycnv {

struct SimulateOptions {
    std::string referenceDir;
    int platform = 0;  // 0, 1, 2: the 550k, 610k, 660k marker map of the reference
    std::string outDir;
    std::string vcfPath;  // --vcf: the cohort also as one multi-sample VCF or BCF
    CohortSettings cohort;
    FamilySettings family;  // trios instead of unrelated samples when family.trios > 0
    bool help = false;
    bool version = false;
};

// Parses and checks the command line. Throws UsageError on an unknown option, a missing or
// bad value, or a setting out of range or in conflict with another.
SimulateOptions ParseSimulateOptions(int argc, char** argv);

// Path of the platform's marker map in the reference folder: DIR/Illumina.<n>k.pfb, or
// DIR/configfile/Illumina.<n>k.pfb when only that exists.
std::string MarkerMapPath(const SimulateOptions& options);

// The help text, with the defaults.
void WriteSimulateUsage(std::ostream& out);

}  // namespace arraycnv

#endif
