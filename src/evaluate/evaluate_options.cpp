#include "evaluate/evaluate_options.h"

#include "tool/option_values.h"

namespace arraycnv {

EvaluateOptions ParseEvaluateOptions(int argc, char** argv) {
    EvaluateOptions o;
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
        if (flag == "--truth") o.truthPath = args.value(flag);
        else if (flag == "--results") o.resultsPath = args.value(flag);
        else if (flag == "--samples") o.sampleListPath = args.value(flag);
        else if (flag == "--max-p") o.maxP = DoubleValue(flag, args.value(flag), 0.0, 1.0);
        else if (flag == "--tsv") o.tsvPath = args.value(flag);
        else if (flag == "--json") o.jsonPath = args.value(flag);
        else if (flag == "--sexes") o.sexesPath = args.value(flag);
        else if (flag == "--mosaic-truth") o.mosaicTruthPath = args.value(flag);
        else if (flag == "--mosaic-calls") o.mosaicCallsPath = args.value(flag);
        else throw UsageError("unknown option '" + std::string(flag) + "'");
    }
    if (o.mosaicTruthPath.empty() != o.mosaicCallsPath.empty())
        throw UsageError("--mosaic-truth and --mosaic-calls go together");
    if (!o.mosaicTruthPath.empty()) return o;
    if (o.truthPath.empty()) throw UsageError("--truth FILE is required");
    if (o.resultsPath.empty()) throw UsageError("--results FILE is required");
    return o;
}

void WriteEvaluateUsage(std::ostream& out) {
    out << "Usage: arraycnv-evaluate --truth FILE --results FILE [options]\n"
           "\n"
           "Compares the caller's results file with the truth of simulated samples. A call\n"
           "matches a true CNV of its class (type 0: copy number 0, type 1: copy number 1,\n"
           "type 2, on X and Y: copy number 2, type 3: copy number 3 or more; deletions also\n"
           "pooled) on the same sample and chromosome when they share at least half the\n"
           "markers of each.\n"
           "\n"
           "Input:\n"
           "  --truth FILE     truth file written by arraycnv-simulate\n"
           "  --results FILE   results file written by arraycnv\n"
           "  --samples LIST   the caller's sample list; only its samples are counted, and\n"
           "                   those without true CNVs are the null samples [none]\n"
           "  --max-p P        count only calls with p-value <= P, in [0, 1] [all calls]\n"
           "  --sexes FILE     the samples' sexes (sample ID and M or F per line, as\n"
           "                   arraycnv-simulate's sexes.tsv): one more table, by sex,\n"
           "                   chromosome group (autosomes, X, Y) and copy number\n"
           "Mosaic events (instead of CNVs):\n"
           "  --mosaic-truth FILE  mosaic_truth.tsv of arraycnv-simulate --mosaic-events\n"
           "  --mosaic-calls FILE  mosaic table of arraycnv --mosaic: an event is found when\n"
           "                   one call covers 80% of it; by type, length and cell fraction:\n"
           "                   sensitivity, type right, median cell-fraction error; --samples\n"
           "                   and --tsv as for CNVs\n"
           "Output (the table always goes to standard output):\n"
           "  --tsv FILE       also write the figures as TSV\n"
           "  --json FILE      also write the figures as JSON\n"
           "  -h, --help       this text\n"
           "  --version        the version\n";
}

}  // namespace arraycnv
