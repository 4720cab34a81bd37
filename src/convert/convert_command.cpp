#include "convert/convert_command.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "convert/bed_output.h"
#include "convert/cohort_samples.h"
#include "convert/contig_lengths.h"
#include "convert/final_report.h"
#include "convert/genome_file.h"
#include "convert/map_contigs.h"
#include "convert/rawcnv_output.h"
#include "convert/staged_file.h"
#include "convert/text_output.h"
#include "convert/vcf_input.h"
#include "convert/vcf_output.h"
#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "reference_folder/reference_manifest.h"
#include "formats/results_file.h"
#include "text_io/text_fields.h"

namespace arraycnv {
namespace {

bool IsSplitCommand(const std::string& command) { return command == "report" || command == "vcf"; }

std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The BED, and beside it the genome file that bedtools -sorted -g needs, except where the
// BED goes to standard output or a device.
void WriteBed(const std::vector<ResultRow>& rows, const ConvertOptions& options) {
    const std::string bed = BedText(rows, options.chrPrefix);
    if (options.output == "-" || IsSystemPath(options.output)) {
        WriteTextOutput(options.output, bed);
        return;
    }
    const std::vector<MapContig> contigs =
        options.mapPath.empty() ? std::vector<MapContig>() : MapContigs(options.mapPath);
    WriteTextFiles({TextFile{options.output, bed},
                    TextFile{GenomePathOf(options.output), GenomeText(rows, contigs, options.chrPrefix)}});
}

void ReportSplit(const SplitSummary& summary, const SplitOutputs& outputs) {
    std::fprintf(stderr, "Wrote %d intensity files (%lld marker lines) to %s and the sample list %s\n",
                 summary.samples, static_cast<long long>(summary.records), outputs.dir.c_str(),
                 outputs.listPath.c_str());
}

// The usage of the commands as a table, so that the whole text and each command's own
// --help are the same lines.
struct CommandUsage {
    std::string_view name;
    std::string_view lines;  // its entry in the list of commands
};

constexpr CommandUsage kCommandUsage[] = {
    {"report", "  report    split a multi-sample Final Report export into intensity files\n"
               "            (plain, gzip or bgzip; - reads standard input)\n"},
    {"vcf", "  vcf       split a VCF/BCF with FORMAT/BAF and FORMAT/LRR into intensity files\n"
            "            and a marker map (PFB from the cohort's FORMAT/GT)\n"},
    {"bed", "  bed       results file to BED, and beside it its bedtools genome file\n"
            "            (OUT.bed: OUT.genome)\n"},
    {"vcf-out", "  vcf-out   results file to VCF 4.2 (.vcf.gz: bgzipped, .bcf: BCF; both indexed)\n"},
    {"rawcnv", "  rawcnv    results file to rawcnv lines\n"},
};

struct OptionUsage {
    std::string_view commands;  // the commands it applies to, space-separated
    std::string_view lines;
};

struct OptionGroupUsage {
    std::string_view title;
    std::vector<OptionUsage> options;
};

const std::vector<OptionGroupUsage>& OptionGroups() {
    static const std::vector<OptionGroupUsage> groups = {
        {"Input (report, vcf):\n",
         {{"report vcf", "  -d, --out-dir DIR    folder for the intensity files [.]\n"},
          {"report vcf", "  -l, --list FILE      sample list to write [DIR/sample_list.txt]\n"},
          {"vcf", "  -m, --map FILE       marker map to write (vcf) [DIR/marker_map.pfb]\n"},
          {"report vcf", "  -q, --quiet          no progress bar\n"}}},
        {"Output (bed, vcf-out, rawcnv):\n",
         {{"bed vcf-out rawcnv", "  -o, --output FILE    file to write, - for standard output [-]\n"},
          {"vcf-out", "  -m, --map FILE       marker map whose chromosomes become contig lines (vcf-out,\n"
                      "                       required)\n"},
          {"bed", "  -m, --map FILE       marker map whose chromosomes and last positions make the\n"
                  "                       genome file (bed; else those of the calls)\n"},
          {"bed vcf-out", "      --chr-prefix STR text before chromosome numbers [chr]\n"},
          {"vcf-out", "      --samples FILE   the run's samples (its sample list, quality lines or QC\n"
                      "                       table), one column each, 0/0 where called without the call\n"},
          {"vcf-out", "      --max-p P        FILTER HighP on calls whose p-value is above P\n"},
          {"vcf-out", "      --family TABLE   arraycnv-family table: each sample's class in FORMAT FAMILY\n"},
          {"vcf-out", "      --assembly NAME  genome build of the map (GRCh37, ...), as ##reference\n"},
          {"vcf-out", "      --mosaic TABLE   mosaic table of arraycnv --mosaic: its events as records\n"
                      "                       too (<DEL>, <DUP>, <CNV:LOH>, <CNV>; INFO CF)\n"}}},
    };
    return groups;
}

constexpr std::string_view kHelpUsage =
    "  -h, --help           this text\n"
    "      --version        the version\n";

bool AppliesTo(std::string_view commands, std::string_view command) {
    for (std::size_t start = 0; start <= commands.size();) {
        const std::size_t end = std::min(commands.find(' ', start), commands.size());
        if (commands.substr(start, end - start) == command) return true;
        start = end + 1;
    }
    return false;
}

std::string CommandOwnUsage(const CommandUsage& command) {
    const bool splits = IsSplitCommand(std::string(command.name));
    std::string usage = "Usage: arraycnv-convert " + std::string(command.name) + " [options] " +
                        (splits ? "<input>" : "<results>") + "\n\n" + std::string(command.lines) +
                        "\nOptions:\n";
    for (const OptionGroupUsage& group : OptionGroups())
        for (const OptionUsage& option : group.options)
            if (AppliesTo(option.commands, command.name)) usage += option.lines;
    return usage += kHelpUsage;
}

// The field a value-taking option sets (maxPText for --max-p), or nullptr when arg is none.
std::string* ValueOf(const std::string& arg, ConvertOptions& options, std::string& maxPText) {
    if (arg == "-d" || arg == "--out-dir") return &options.outDir;
    if (arg == "-l" || arg == "--list") return &options.listPath;
    if (arg == "-m" || arg == "--map") return &options.mapPath;
    if (arg == "-o" || arg == "--output") return &options.output;
    if (arg == "--chr-prefix") return &options.chrPrefix;
    if (arg == "--samples") return &options.samplesPath;
    if (arg == "--max-p") return &maxPText;
    if (arg == "--family") return &options.familyPath;
    if (arg == "--assembly") return &options.assembly;
    if (arg == "--mosaic") return &options.mosaicPath;
    return nullptr;
}

// The command line as read, before its checks.
struct ConvertArgs {
    std::vector<std::string> positional;
    bool mapGiven = false;
    std::string maxPText;
    std::string problem;  // the first, reported unless --help or --version asks for no run
};

// Sets options' flags and values from args and collects the rest.
ConvertArgs ScanConvertArgs(const std::vector<std::string>& args, ConvertOptions& options) {
    ConvertArgs scanned;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (std::string* value = ValueOf(arg, options, scanned.maxPText)) {
            if (i + 1 == args.size()) {
                if (scanned.problem.empty()) scanned.problem = "option " + arg + " needs a value";
                break;
            }
            *value = args[++i];
            if (value == &options.mapPath) scanned.mapGiven = true;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            if (scanned.problem.empty()) scanned.problem = "unknown option " + arg;
        } else {
            scanned.positional.push_back(arg);
        }
    }
    return scanned;
}

// Checks the command and its input file and fills in the split commands' default paths; the
// fault, or "".
std::string CheckCommandAndInput(const ConvertArgs& scanned, ConvertOptions& options) {
    if (scanned.positional.empty()) return "no command given";
    const std::string& c = options.command;
    if (c != "report" && c != "vcf" && c != "bed" && c != "vcf-out" && c != "rawcnv")
        return "unknown command " + c;
    if (scanned.positional.size() != 2) return c + " takes exactly one input file";
    options.input = scanned.positional[1];
    if (IsSplitCommand(c)) {
        if (options.listPath.empty())
            options.listPath = JoinPath(options.outDir, "sample_list.txt");
        if (c == "vcf" && options.mapPath.empty())
            options.mapPath = JoinPath(options.outDir, "marker_map.pfb");
        if (c == "report" && scanned.mapGiven) return "report writes no marker map: drop --map";
    } else if (c == "vcf-out" && options.mapPath.empty()) {
        return "vcf-out needs --map, the marker map the calls were made with";
    }
    return "";
}

// Checks the options of vcf-out alone and reads --max-p; the fault, or "".
std::string CheckVcfOutOptions(const std::string& maxPText, ConvertOptions& options) {
    const std::string& c = options.command;
    if (c != "vcf-out" && (!options.samplesPath.empty() || !maxPText.empty()))
        return "--samples and --max-p are options of vcf-out";
    if (!maxPText.empty() &&
        (!ParseDouble(maxPText, options.maxP) || !(options.maxP >= 0.0 && options.maxP <= 1.0)))
        return "option --max-p needs a number in [0, 1], not " + maxPText;
    if (!options.familyPath.empty() && c != "vcf-out") return "--family is for vcf-out only";
    if (!options.assembly.empty() && c != "vcf-out") return "--assembly is for vcf-out only";
    if (!options.mosaicPath.empty() && c != "vcf-out") return "--mosaic is for vcf-out only";
    if (std::find_if(options.assembly.begin(), options.assembly.end(), [](unsigned char ch) {
            return ch < 0x20 || ch == 0x7f;
        }) != options.assembly.end())
        return "option --assembly needs a name without control characters (tab, line end)";
    return "";
}

}  // namespace

std::string ConvertUsage(const std::string& command) {
    for (const CommandUsage& c : kCommandUsage)
        if (c.name == command) return CommandOwnUsage(c);
    std::string usage =
        "Usage: arraycnv-convert <command> [options] <input>\n"
        "\n"
        "Commands:\n";
    for (const CommandUsage& c : kCommandUsage) usage += c.lines;
    for (const OptionGroupUsage& group : OptionGroups()) {
        usage += "\n";
        usage += group.title;
        for (const OptionUsage& option : group.options) usage += option.lines;
    }
    usage += "\n";
    usage += kHelpUsage;
    usage += "\n'arraycnv-convert <command> --help' shows the options of one command.\n";
    return usage;
}

std::string ParseConvertOptions(const std::vector<std::string>& args, ConvertOptions& options) {
    const ConvertArgs scanned = ScanConvertArgs(args, options);
    if (!scanned.positional.empty()) options.command = scanned.positional[0];
    if (options.help || options.version) return "";
    if (!scanned.problem.empty()) return scanned.problem;
    const std::string fault = CheckCommandAndInput(scanned, options);
    if (!fault.empty()) return fault;
    return CheckVcfOutOptions(scanned.maxPText, options);
}

namespace {

// Each contig's last position raised to the ends of the mosaic events on it.
void ReachMosaicEvents(const std::vector<MosaicTableRow>& rows, const std::vector<int>& contigs,
                       std::vector<long long>& lastPositions) {
    for (const MosaicTableRow& row : rows) {
        const auto at = std::find(contigs.begin(), contigs.end(),
                                  ChromosomeNumberOfLabel(row.event.chr));
        if (at != contigs.end()) {
            long long& last = lastPositions[static_cast<std::size_t>(at - contigs.begin())];
            last = std::max<long long>(last, row.event.end);
        }
    }
}

}  // namespace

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
    if (c == "bed") WriteBed(rows, options);
    else if (c == "rawcnv") WriteTextOutput(options.output, RawcnvText(rows));
    else {
        // Read before the VCF is opened, so a bad table leaves no half-written file.
        std::vector<FamilyClass> family;
        if (!options.familyPath.empty()) family = ReadFamilyClasses(options.familyPath);
        std::optional<MosaicTableInput> mosaic;
        if (!options.mosaicPath.empty())
            mosaic.emplace(MosaicTableInput{options.mosaicPath, ReadMosaicTable(options.mosaicPath)});
        const std::optional<Cohort> cohort =
            options.samplesPath.empty() ? std::nullopt : std::optional(ReadCohort(options.samplesPath));
        const std::optional<ReferenceManifest> manifest = ReadReferenceManifest(FolderOf(options.mapPath));
        const std::vector<PositionRange> ranges = PseudoautosomalRangesOf(manifest);
        const std::vector<MapContig> mapContigs = MapContigs(options.mapPath);
        const std::vector<int> contigs = ChromosomesOf(mapContigs);
        std::vector<long long> lastPositions;
        for (const MapContig& contig : mapContigs) lastPositions.push_back(contig.lastPosition);
        // A results file of another map can hold calls past the map's last marker: a contig
        // reaches at least to every call's end, or its index refuses the call.
        for (const ResultRow& row : rows) {
            const auto at = std::find(contigs.begin(), contigs.end(), row.chr);
            if (at != contigs.end()) {
                long long& last = lastPositions[static_cast<std::size_t>(at - contigs.begin())];
                last = std::max<long long>(last, row.endPosition);
            }
        }
        if (mosaic) ReachMosaicEvents(mosaic->rows, contigs, lastPositions);
        // Chromosome lengths where the folder's genome FASTA gives them, else the last positions.
        std::optional<std::vector<long long>> lengths = GenomeContigLengths(manifest, contigs, lastPositions);
        const VcfGenomeLines genome{lengths ? std::move(*lengths) : lastPositions, !lengths, options.assembly};
        WriteCallsVcf(rows, contigs, options.chrPrefix, options.output,
                      CohortVcfSettings{cohort ? &*cohort : nullptr, options.maxP,
                                        options.familyPath.empty() ? nullptr : &family, &ranges,
                                        mosaic ? &*mosaic : nullptr},
                      genome);
    }
    return 0;
}

}  // namespace arraycnv
