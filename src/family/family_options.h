#ifndef ARRAYCNV_FAMILY_FAMILY_OPTIONS_H
#define ARRAYCNV_FAMILY_FAMILY_OPTIONS_H

#include <ostream>
#include <string>

#include "cli/option_table.h"

namespace arraycnv {

// Everything arraycnv-family reads from its command line; the initialisers are the defaults
// --help shows.
struct FamilyOptions {
    std::string pedigreePath;                 // --pedigree PED, required
    std::string resultsPath;                  // --results FILE, required
    std::string listPath;                     // --samples LIST, required
    std::string referenceDir = "configfile";  // the caller's reference folder
    int platform = 0;                         // 0, 1, 2: the 550k, 610k, 660k files in it
    std::string outPath;                      // -o TABLE, required
    bool help = false;
    bool version = false;
};

// The options of arraycnv-family, bound to options (which must outlive the table).
OptionTable FamilyOptionTable(FamilyOptions& options);

// Checks what no single option can: --pedigree, --results, --samples and -o given. Throws
// UsageError naming the first missing one.
void Validate(const FamilyOptions& options);

// Parses the command line through the table, then (unless --help or --version) validates it.
// Throws UsageError on an unknown option, a missing or bad value, or a missing option.
FamilyOptions ParseFamilyOptions(int argc, char** argv);

// Marker map and training genotype file of the options' reference folder and platform.
std::string FamilyMapPath(const FamilyOptions& options);
std::string FamilyGenotypePath(const FamilyOptions& options);

// The help text, generated from the table with the defaults.
void WriteFamilyUsage(std::ostream& out);

}  // namespace arraycnv

#endif
