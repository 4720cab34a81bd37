#include "convert/convert_command.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "convert/bed_output.h"
#include "convert/cohort_samples.h"
#include "convert/final_report.h"
#include "convert/rawcnv_output.h"
#include "convert/text_output.h"
#include "convert/vcf_input.h"
#include "convert/vcf_output.h"
#include "store/input_error.h"
#include "store/intensity.h"
#include "store/results_file.h"
#include "store/text_fields.h"

namespace arraycnv {
namespace {

bool IsSplitCommand(const std::string& command) { return command == "report" || command == "vcf"; }

std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Chromosomes 1-22 that hold markers in the map, as the caller reads it.
std::vector<int> MapChromosomes(const std::string& mapPath) {
    Intensity store;
    store.InitialIntensity();
    store.readMAPFile(mapPath);
    std::cerr << std::endl;
    std::vector<int> chromosomes;
    for (int c = 1; c <= 22; ++c)
        if (store.markerCount[c] > 0) chromosomes.push_back(c);
    return chromosomes;
}

void ReportSplit(const SplitSummary& summary, const SplitOutputs& outputs) {
    std::fprintf(stderr, "Wrote %d intensity files (%lld marker lines) to %s and the sample list %s\n",
                 summary.samples, static_cast<long long>(summary.records), outputs.dir.c_str(),
                 outputs.listPath.c_str());
}

}  // namespace

std::string ConvertUsage() {
    return "Usage: arraycnv-convert <command> [options] <input>\n"
           "\n"
           "Commands:\n"
           "  report    split a multi-sample Final Report export into intensity files\n"
           "  vcf       split a VCF/BCF with FORMAT/BAF and FORMAT/LRR into intensity files\n"
           "            and a marker map (PFB from the cohort's FORMAT/GT)\n"
           "  bed       results file to BED\n"
           "  vcf-out   results file to VCF 4.2 (.vcf.gz: bgzipped, .bcf: BCF; both indexed)\n"
           "  rawcnv    results file to rawcnv lines\n"
           "\n"
           "Input (report, vcf):\n"
           "  -d, --out-dir DIR    folder for the intensity files [.]\n"
           "  -l, --list FILE      sample list to write [DIR/sample_list.txt]\n"
           "  -m, --map FILE       marker map to write (vcf) [DIR/marker_map.pfb]\n"
           "  -q, --quiet          no progress bar\n"
           "\n"
           "Output (bed, vcf-out, rawcnv):\n"
           "  -o, --output FILE    file to write, - for standard output [-]\n"
           "  -m, --map FILE       marker map whose chromosomes become contig lines (vcf-out,\n"
           "                       required)\n"
           "      --chr-prefix STR text before chromosome numbers (bed, vcf-out) [chr]\n"
           "      --samples FILE   vcf-out: the run's samples (its sample list, quality lines or\n"
           "                       QC table), one column each, 0/0 where called without the call\n"
           "      --max-p P        vcf-out: FILTER HighP on calls whose p-value is above P\n"
           "\n"
           "  -h, --help           this text\n";
}

std::string ParseConvertOptions(const std::vector<std::string>& args, ConvertOptions& options) {
    std::vector<std::string> positional;
    bool mapGiven = false;
    std::string maxPText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return "";
        }
        if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
            continue;
        }
        std::string* value = nullptr;
        if (arg == "-d" || arg == "--out-dir") value = &options.outDir;
        else if (arg == "-l" || arg == "--list") value = &options.listPath;
        else if (arg == "-m" || arg == "--map") value = &options.mapPath;
        else if (arg == "-o" || arg == "--output") value = &options.output;
        else if (arg == "--chr-prefix") value = &options.chrPrefix;
        else if (arg == "--samples") value = &options.samplesPath;
        else if (arg == "--max-p") value = &maxPText;
        if (value != nullptr) {
            if (i + 1 == args.size()) return "option " + arg + " needs a value";
            *value = args[++i];
            if (value == &options.mapPath) mapGiven = true;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') return "unknown option " + arg;
        positional.push_back(arg);
    }
    if (positional.empty()) return "no command given";
    options.command = positional[0];
    const std::string& c = options.command;
    if (c != "report" && c != "vcf" && c != "bed" && c != "vcf-out" && c != "rawcnv")
        return "unknown command " + c;
    if (positional.size() != 2) return c + " takes exactly one input file";
    options.input = positional[1];
    if (IsSplitCommand(c)) {
        if (options.listPath.empty()) options.listPath = JoinPath(options.outDir, "sample_list.txt");
        if (c == "vcf" && options.mapPath.empty())
            options.mapPath = JoinPath(options.outDir, "marker_map.pfb");
        if (c == "report" && mapGiven) return "report writes no marker map: drop --map";
    } else if (c == "vcf-out" && options.mapPath.empty()) {
        return "vcf-out needs --map, the marker map the calls were made with";
    }
    if (c != "vcf-out" && (!options.samplesPath.empty() || !maxPText.empty()))
        return "--samples and --max-p are options of vcf-out";
    if (!maxPText.empty() &&
        (!ParseDouble(maxPText, options.maxP) || !(options.maxP >= 0.0 && options.maxP <= 1.0)))
        return "option --max-p needs a number in [0, 1], not " + maxPText;
    return "";
}

int RunConvert(const ConvertOptions& options) {
    const std::string& c = options.command;
    if (IsSplitCommand(c)) {
        const SplitOutputs outputs{options.outDir, options.listPath, options.mapPath};
        const SplitSummary summary = c == "report"
                                         ? SplitFinalReport(options.input, outputs, !options.quiet)
                                         : SplitVcf(options.input, outputs, !options.quiet);
        ReportSplit(summary, outputs);
        return 0;
    }
    const std::vector<ResultRow> rows = ReadResultsFile(options.input);
    if (c == "bed") WriteTextOutput(options.output, BedText(rows, options.chrPrefix));
    else if (c == "rawcnv") WriteTextOutput(options.output, RawcnvText(rows));
    else {
        const std::optional<Cohort> cohort =
            options.samplesPath.empty() ? std::nullopt : std::optional(ReadCohort(options.samplesPath));
        WriteCallsVcf(rows, MapChromosomes(options.mapPath), options.chrPrefix, options.output,
                      CohortVcfSettings{cohort ? &*cohort : nullptr, options.maxP});
    }
    return 0;
}

}  // namespace arraycnv
