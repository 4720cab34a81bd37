#ifndef ARRAYCNV_FAMILY_FAMILY_OPTIONS_H
#define ARRAYCNV_FAMILY_FAMILY_OPTIONS_H

#include <ostream>
#include <string>

namespace arraycnv {

struct FamilyOptions {
    std::string pedigreePath;
    std::string resultsPath;
    std::string listPath;
    std::string referenceDir = "configfile";  // the caller's reference folder
    int platform = 0;                         // 0, 1, 2: the 550k, 610k, 660k files in it
    std::string outPath;
    bool help = false;
    bool version = false;
};

// Parses the command line. Throws UsageError on an unknown option, a missing or bad value, or
// (unless --help or --version) a missing --pedigree, --results, --samples or -o.
FamilyOptions ParseFamilyOptions(int argc, char** argv);

// Marker map and training genotype file of the options' reference folder and platform.
std::string FamilyMapPath(const FamilyOptions& options);
std::string FamilyGenotypePath(const FamilyOptions& options);

// The help text.
void WriteFamilyUsage(std::ostream& out);

}  // namespace arraycnv

#endif
