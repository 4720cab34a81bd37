/*
 * Defines the command line of arraycnv-family once, as a table that serves both parsing and the
 * help text. Parsing writes through references into a FamilyOptions, which is then checked for the
 * required paths. The path helpers afterwards combine the reference folder and platform into file
 * names.
 */
#include "family/family_options.h"

#include "cli/option_binders.h"
#include "reference_folder/reference_files.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

constexpr const char* kUsage =
    "Usage: arraycnv-family --pedigree PED --results FILE --samples LIST -o TABLE [options]\n"
    "\n"
    "Classifies every call of each child with known parents as inherited-father,\n"
    "inherited-mother, inherited-both, de-novo, inconsistent or untestable, from the\n"
    "parents' calls and a re-test of each parent's own signal over exactly the call's\n"
    "markers; writes one row per call, then a summary per trio and the cohort's\n"
    "Mendelian error rate (also printed).";

}  // namespace

// Defaults shown in the help are read from o while the table is built, so o must still be
// untouched then. Options given nullptr for the default show none; the four paths among them are
// enforced by Validate.
OptionTable FamilyOptionTable(FamilyOptions& o) {
    OptionTable t;
    t.section("Input");
    t.value("--pedigree", "PED",
            "PLINK .fam or six-column PED file: family, individual, father, mother, sex, "
            "phenotype (IDs as in the sample list, 0 unknown)",
            nullptr, TextInto(o.pedigreePath, "--pedigree"));
    t.value("--results", "FILE", "results file of the caller", nullptr,
            TextInto(o.resultsPath, "--results"));
    t.value("--samples", "LIST", "the caller's sample list (intensity file path, sample ID)",
            nullptr, TextInto(o.listPath, "--samples"));
    t.value("--reference", "DIR", "the caller's reference folder", ShowText(o.referenceDir),
            TextInto(o.referenceDir, "--reference"));
    // The range matters beyond the message: the number later selects the file names in
    // PlatformFileNames.
    t.value("--platform", "N", "0, 1, 2: its Illumina.550k/610k/660k files", ShowInt(o.platform),
            IntInto(o.platform, "--platform", 0, 2));
    t.section("Output");
    t.value("--out", "TABLE", "the table (tab-separated, header line; summary lines start with #)",
            nullptr, TextInto(o.outPath, "--out"));
    t.alias("--out", "-o");
    t.flag("--help", "this text", [&o] { o.help = true; });
    t.alias("--help", "-h");
    t.flag("--version", "the version", [&o] { o.version = true; });
    return t;
}

// A path given as empty text counts as missing, since emptiness is the only sign of an option not
// given.
void Validate(const FamilyOptions& o) {
    if (o.pedigreePath.empty()) throw UsageError("--pedigree FILE is required");
    if (o.resultsPath.empty()) throw UsageError("--results FILE is required");
    if (o.listPath.empty()) throw UsageError("--samples LIST is required");
    if (o.outPath.empty()) throw UsageError("-o TABLE is required");
}

FamilyOptions ParseFamilyOptions(int argc, char** argv) {
    FamilyOptions o;
    // The table is a temporary that ends with this statement, so its references to the local o do
    // not outlive the function.
    FamilyOptionTable(o).parse(argc, argv, 1);
    // Without this condition, --help or --version alone would fail for want of the required paths.
    if (!o.help && !o.version) Validate(o);
    return o;
}

std::string FamilyMapPath(const FamilyOptions& options) {
    return options.referenceDir + "/" + PlatformFileNames(options.platform).markerMap;
}

std::string FamilyGenotypePath(const FamilyOptions& options) {
    return options.referenceDir + "/" + PlatformFileNames(options.platform).genotypes;
}

void WriteFamilyUsage(std::ostream& out) {
    // A fresh object, so that the help shows the initialisers and not values from a command line.
    FamilyOptions defaults;
    out << FamilyOptionTable(defaults).help(kUsage);
}

}  // namespace arraycnv
