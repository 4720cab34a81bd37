/*
 * Holds the table of subcommands from which both the lookup by name and the tool's help text are
 * drawn. An entry added to CohortCommands is therefore found by FindCohortCommand and listed by
 * CohortUsage with no other change here. Each entry pairs a name and summary with the functions
 * that print the command's help and run it.
 */
#include "cohort/cohort_command.h"

#include "cohort/annotate_command.h"
#include "cohort/association_command.h"
#include "cohort/compare_command.h"
#include "cohort/filter_command.h"
#include "cohort/merge_command.h"
#include "cohort/pfb_command.h"
#include "cohort/plink_cnv_command.h"
#include "cohort/vcf_command.h"

namespace arraycnv {

const std::vector<CohortCommand>& CohortCommands() {
    // Built once, on the first call, and kept until the program ends, so the pointers
    // FindCohortCommand returns into it stay valid. The entries' order is the order of the usage
    // text.
    static const std::vector<CohortCommand> commands = {
        {"filter", "keep the calls that meet limits of length, markers, score, p, QUAL, type, QC",
         FilterUsage, RunFilterCommand},
        {"merge", "join fragments of one CNV: same sample and copy number, gap <= 20% of the span",
         MergeUsage, RunMergeCommand},
        {"compare",
         "shared and only-A/only-B calls of two call sets, per sample, by reciprocal overlap",
         CompareUsage, RunCompareCommand},
        {"annotate", "the genes or regions each call overlaps, the share of each covered, exons",
         AnnotateUsage, RunAnnotateCommand},
        {"plink-cnv", "PLINK's .cnv, .fam and .cnv.map of a call set", PlinkCnvUsage,
         RunPlinkCnvCommand},
        {"pfb",
         "population B-allele frequencies of a map from a cohort's sample files or Final Reports",
         PfbUsage, RunPfbCommand},
        {"vcf",
         "CNV regions of the cohort, genotyped in every sample from its own signal, as a VCF",
         VcfUsage, RunVcfCommand},
        {"association",
         "carriers of each region in cases against controls: Fisher's exact and permutation p",
         AssociationUsage, RunAssociationCommand},
    };
    return commands;
}

const CohortCommand* FindCohortCommand(const std::string& name) {
    for (const CohortCommand& command : CohortCommands())
        if (name == command.name) return &command;
    return nullptr;
}

std::string CohortUsage() {
    std::string text =
        "Usage: arraycnv-cohort COMMAND [options] INPUT...\n"
        "\n"
        "Works on the call sets of a cohort: results files of the caller and calls tables of\n"
        "`arraycnv call` alike, each written back in the format it was read in.\n"
        "\n"
        "Commands:\n";
    for (const CohortCommand& command : CohortCommands()) {
        std::string name = command.name;
        // Pads the name so that the summaries line up. resize would also cut a longer name:
        // "association", at 11 characters, leaves just one space, so a name of 12 or more needs a
        // wider column.
        name.resize(12, ' ');
        text += "  " + name + command.summary + "\n";
    }
    text +=
        "\n"
        "arraycnv-cohort COMMAND --help describes a command's options.\n"
        "  -h, --help    this text\n"
        "      --version the version\n";
    return text;
}

}  // namespace arraycnv
