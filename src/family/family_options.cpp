#include "family/family_options.h"

#include "reference_folder/reference_files.h"
#include "tool/option_values.h"

namespace arraycnv {

FamilyOptions ParseFamilyOptions(int argc, char** argv) {
    FamilyOptions o;
    OptionCursor args(argc, argv);
    while (args.more()) {
        const std::string_view flag = args.take();
        if (flag == "-h" || flag == "--help") {
            o.help = true;
            return o;
        }
        if (flag == "--version") {
            o.version = true;
            return o;
        }
        if (flag == "--pedigree") o.pedigreePath = args.value(flag);
        else if (flag == "--results") o.resultsPath = args.value(flag);
        else if (flag == "--samples") o.listPath = args.value(flag);
        else if (flag == "--reference") o.referenceDir = args.value(flag);
        else if (flag == "--platform") o.platform = IntValue(flag, args.value(flag), 0, 2);
        else if (flag == "-o" || flag == "--out") o.outPath = args.value(flag);
        else throw UsageError("unknown option '" + std::string(flag) + "'");
    }
    if (o.pedigreePath.empty()) throw UsageError("--pedigree FILE is required");
    if (o.resultsPath.empty()) throw UsageError("--results FILE is required");
    if (o.listPath.empty()) throw UsageError("--samples LIST is required");
    if (o.outPath.empty()) throw UsageError("-o TABLE is required");
    return o;
}

std::string FamilyMapPath(const FamilyOptions& options) {
    return options.referenceDir + "/" + PlatformFileNames(options.platform).markerMap;
}

std::string FamilyGenotypePath(const FamilyOptions& options) {
    return options.referenceDir + "/" + PlatformFileNames(options.platform).genotypes;
}

void WriteFamilyUsage(std::ostream& out) {
    const FamilyOptions d;
    out << "Usage: arraycnv-family --pedigree PED --results FILE --samples LIST -o TABLE [options]\n"
           "\n"
           "Classifies every call of each child with known parents as inherited-father,\n"
           "inherited-mother, inherited-both, de-novo, inconsistent or untestable, from the\n"
           "parents' calls and a re-test of each parent's own signal over exactly the call's\n"
           "markers; writes one row per call, then a summary per trio and the cohort's\n"
           "Mendelian error rate (also printed).\n"
           "\n"
           "Input:\n"
           "  --pedigree PED    PLINK .fam or six-column PED file: family, individual, father,\n"
           "                    mother, sex, phenotype (IDs as in the sample list, 0 unknown)\n"
           "  --results FILE    results file of the caller\n"
           "  --samples LIST    the caller's sample list (intensity file path, sample ID)\n"
           "  --reference DIR   the caller's reference folder [" << d.referenceDir << "]\n"
        << "  --platform N      0, 1, 2: its Illumina.550k/610k/660k files [" << d.platform << "]\n"
        << "Output:\n"
           "  -o, --out TABLE   the table (tab-separated, header line; summary lines start with #)\n"
           "  -h, --help        this text\n"
           "      --version     the version\n";
}

}  // namespace arraycnv
