/*
 * Builds the evaluator's option table and checks the finished combination of options.
 * EvaluateOptionTable adds the options section by section, each bound to a field of the caller's
 * EvaluateOptions, so parsing the table is what fills the struct. Validate reads the same struct
 * and therefore has to run after parsing. A command line that only asks for help or the version
 * has to skip it, because it would be refused for its missing input paths.
 */
#include "evaluate/evaluate_options.h"

#include "cli/option_binders.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

void AddInputs(OptionTable& t, EvaluateOptions& o) {
    t.section("Input");
    t.value("--truth", "FILE", "truth file written by arraycnv-simulate", nullptr,
            TextInto(o.truthPath, "--truth"));
    t.value("--results", "FILE", "results file written by arraycnv", nullptr,
            TextInto(o.resultsPath, "--results"));
    t.value(
        "--samples", "LIST",
        "the caller's sample list; only its samples are counted, and those without true "
        "CNVs are the null samples",
        [&o] { return o.sampleListPath.empty() ? std::string("none") : o.sampleListPath; },
        TextInto(o.sampleListPath, "--samples"));
    // The optional tells an absent limit from a limit of 1: with --max-p 1 the filter runs and
    // drops calls whose p-value is not a number, while without the option they stay. Both lambdas
    // hold a reference to o, so the shown value is the one current when the help text is made.
    t.value(
        "--max-p", "P", "count only calls with p-value <= P, in [0, 1]",
        [&o] { return o.maxP ? ShowDouble(*o.maxP)() : std::string("all calls"); },
        [&o](std::string_view text) { o.maxP = DoubleValue("--max-p", text, 0.0, 1.0); });
    t.value("--sexes", "FILE",
            "the samples' sexes (sample ID and M or F per line, as arraycnv-simulate's "
            "sexes.tsv): one more table, by sex, chromosome group (autosomes, X, Y) and copy "
            "number",
            nullptr, TextInto(o.sexesPath, "--sexes"));
}

void AddMosaicInputs(OptionTable& t, EvaluateOptions& o) {
    t.section("Mosaic events (instead of CNVs)");
    t.value("--mosaic-truth", "FILE", "mosaic_truth.tsv of arraycnv-simulate --mosaic-events",
            nullptr, TextInto(o.mosaicTruthPath, "--mosaic-truth"));
    t.value("--mosaic-calls", "FILE",
            "mosaic table of arraycnv --mosaic: an event is found when one call covers 80% of "
            "it; by type, length and cell fraction: sensitivity, type right, median "
            "cell-fraction error; --samples and --tsv as for CNVs",
            nullptr, TextInto(o.mosaicCallsPath, "--mosaic-calls"));
}

void AddOutputs(OptionTable& t, EvaluateOptions& o) {
    t.section("Output (the table always goes to standard output)");
    t.value("--tsv", "FILE", "also write the figures as TSV", nullptr,
            TextInto(o.tsvPath, "--tsv"));
    t.value("--json", "FILE", "also write the figures as JSON", nullptr,
            TextInto(o.jsonPath, "--json"));
    t.flag("--help", "this text", [&o] { o.help = true; });
    t.alias("--help", "-h");
    t.flag("--version", "the version", [&o] { o.version = true; });
}

}  // namespace

// The table can be returned by value because its callbacks refer to options and not to the table
// itself.
OptionTable EvaluateOptionTable(EvaluateOptions& options) {
    OptionTable table;
    AddInputs(table, options);
    AddMosaicInputs(table, options);
    AddOutputs(table, options);
    return table;
}

std::string EvaluateUsageLine() {
    return "Usage: arraycnv-evaluate --truth FILE --results FILE [options]\n"
           "\n"
           "Compares the caller's results file with the truth of simulated samples. A call\n"
           "matches a true CNV of its class (type 0: copy number 0, type 1: copy number 1,\n"
           "type 2, on X and Y: copy number 2, type 3: copy number 3 or more; deletions also\n"
           "pooled) on the same sample and chromosome when they share at least half the\n"
           "markers of each.";
}

void Validate(const EvaluateOptions& o) {
    // Comparing the two empty() results is an exclusive or: both given or both absent passes, one
    // alone throws, even when --truth and --results are there as well.
    if (o.mosaicTruthPath.empty() != o.mosaicCallsPath.empty())
        throw UsageError("--mosaic-truth and --mosaic-calls go together");
    // After the pair check one path stands for both, so a mosaic run leaves here and needs neither
    // --truth nor --results.
    if (!o.mosaicTruthPath.empty()) return;
    if (o.truthPath.empty()) throw UsageError("--truth FILE is required");
    if (o.resultsPath.empty()) throw UsageError("--results FILE is required");
}

}  // namespace arraycnv
