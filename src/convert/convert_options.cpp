/*
 * Turns a command line into checked ConvertOptions and makes the help text from the same option
 * table. The table's callbacks write straight into the options it is bound to. Validate then tests
 * what depends on several options together, and only after that are the input and the default
 * paths set. A known command name narrows the table to that command; other text, the empty one
 * included, gives the table of them all.
 */
#include "convert/convert_options.h"

#include <algorithm>

#include "cli/option_binders.h"
#include "text_io/text_fields.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

// The commands and their entries in the list of commands, so that the whole help and each
// command's own --help show the same lines.
struct CommandUsage {
    std::string_view name;
    std::string_view lines;
};

// The names here decide which commands Validate accepts. Each text must end in a line end, because
// ConvertUsage strings them together and cuts off the last character. A new command also needs a
// branch in RunConvert, which treats a name it does not test for as vcf-out.
constexpr CommandUsage kCommandUsage[] = {
    {"report",
     "  report    split a multi-sample Final Report export into intensity files\n"
     "            (plain, gzip or bgzip; - reads standard input)\n"},
    {"vcf",
     "  vcf       split a VCF/BCF with FORMAT/BAF and FORMAT/LRR into intensity files\n"
     "            and a marker map (PFB from the cohort's FORMAT/GT)\n"},
    {"bed",
     "  bed       results file to BED, and beside it its bedtools genome file\n"
     "            (OUT.bed: OUT.genome)\n"},
    {"vcf-out",
     "  vcf-out   results file to VCF 4.2 (.vcf.gz: bgzipped, .bcf: BCF; both indexed)\n"},
    {"rawcnv", "  rawcnv    results file to rawcnv lines\n"},
};

const CommandUsage* CommandNamed(std::string_view command) {
    for (const CommandUsage& c : kCommandUsage)
        if (c.name == command) return &c;
    return nullptr;
}

// Names the same commands as IsSplitCommand in convert_command.cpp, and the two must change
// together: a command split there but not listed here would get no default list path.
bool IsSplit(std::string_view command) { return command == "report" || command == "vcf"; }

// The folder out gives out/sample_list.txt, and so does out/ with its slash; an empty folder gives
// the bare name. The test for empty has to come first, since back() on an empty string is
// undefined.
std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Whether an option of commands (space-separated) is in the table of command: always in the
// table of every command.
bool InTable(std::string_view commands, std::string_view command) {
    if (CommandNamed(command) == nullptr) return true;
    // Compares whole words, so vcf is not found inside vcf-out. In "bed vcf-out" the words span 0
    // to 3 and 4 to 11. After the last one find returns npos, min makes that the length 11, and
    // start becomes 12, which ends the loop.
    for (std::size_t start = 0; start <= commands.size();) {
        const std::size_t end = std::min(commands.find(' ', start), commands.size());
        if (commands.substr(start, end - start) == command) return true;
        start = end + 1;
    }
    return false;
}

// The marker map's meaning differs by command; the table of every command gives them all.
std::string MapHelp(std::string_view command) {
    if (command == "vcf") return "marker map to write";
    if (command == "vcf-out") return "marker map whose chromosomes become contig lines (required)";
    if (command == "bed")
        return "marker map whose chromosomes and last positions make the genome file (else those "
               "of the calls)";
    return "marker map: vcf writes it [DIR/marker_map.pfb]; vcf-out makes its chromosomes "
           "contig lines (required); bed makes the genome file of its chromosomes and last "
           "positions (else of the calls')";
}

// Reads --max-p: a number in [0, 1].
void SetMaxP(std::string_view text, double& maxP) {
    // The range test is a negated "inside", not an "outside", so that a NaN, which fails both
    // comparisons, is refused as well.
    if (!ParseDouble(text, maxP) || !(maxP >= 0.0 && maxP <= 1.0))
        throw UsageError("option --max-p needs a number in [0, 1], not " + std::string(text));
}

void AddSplitOptions(OptionTable& t, ConvertOptions& o, std::string_view c) {
    if (!InTable("report vcf", c)) return;
    t.value("--out-dir", "DIR", "folder for the intensity files", ShowText(o.outDir),
            TextInto(o.outDir, "--out-dir"));
    t.alias("--out-dir", "-d");
    // The real default depends on --out-dir and is set only after parsing, so the help shows the
    // placeholder DIR for as long as listPath is empty.
    t.value(
        "--list", "FILE", "sample list to write",
        [&o] { return o.listPath.empty() ? std::string("DIR/sample_list.txt") : o.listPath; },
        TextInto(o.listPath, "--list"));
    t.alias("--list", "-l");
}

void AddMapAndQuiet(OptionTable& t, ConvertOptions& o, std::string_view c) {
    if (InTable("vcf vcf-out bed", c)) {
        // Only vcf has a default map. In the table of every command this is false, so no default
        // is shown and the text from MapHelp names it in brackets instead.
        const bool vcf = c == "vcf";
        t.value(
            "--map", "FILE", MapHelp(c),
            [&o, vcf] {
                return !vcf ? std::string() : o.mapPath.empty() ? "DIR/marker_map.pfb" : o.mapPath;
            },
            TextInto(o.mapPath, "--map"));
        t.alias("--map", "-m");
    }
    if (InTable("report vcf", c)) {
        t.flag("--quiet", "no progress bar", [&o] { o.quiet = true; });
        t.alias("--quiet", "-q");
    }
}

void AddOutputOptions(OptionTable& t, ConvertOptions& o, std::string_view c) {
    if (InTable("bed vcf-out rawcnv", c)) {
        t.value("--output", "FILE", "file to write, - for standard output", ShowText(o.output),
                TextInto(o.output, "--output"));
        t.alias("--output", "-o");
    }
    if (InTable("bed vcf-out", c))
        t.value("--chr-prefix", "STR", "text before chromosome numbers", ShowText(o.chrPrefix),
                [&o](std::string_view text) { o.chrPrefix = std::string(text); });
    if (!InTable("vcf-out", c)) return;
    t.value("--samples", "FILE",
            "the run's samples (its sample list, quality lines or QC table), one column each, "
            "0/0 where called without the call",
            nullptr, TextInto(o.samplesPath, "--samples"));
    t.value("--max-p", "P", "FILTER HighP on calls whose p-value is above P", nullptr,
            [&o](std::string_view text) { SetMaxP(text, o.maxP); });
    t.value("--family", "TABLE", "arraycnv-family table: each sample's class in FORMAT FAMILY",
            nullptr, TextInto(o.familyPath, "--family"));
    t.value("--assembly", "NAME", "genome build of the map (GRCh37, ...), as ##reference", nullptr,
            TextInto(o.assembly, "--assembly"));
    t.value("--mosaic", "TABLE",
            "mosaic table of arraycnv --mosaic: its events as records too (<DEL>, <DUP>, "
            "<CNV:LOH>, <CNV>; INFO CF)",
            nullptr, TextInto(o.mosaicPath, "--mosaic"));
}

}  // namespace

OptionTable ConvertOptionTable(ConvertOptions& o, std::string_view command) {
    const bool all = CommandNamed(command) == nullptr;
    OptionTable t;
    t.section(all ? "Input (report, vcf)" : "Options");
    AddSplitOptions(t, o, command);
    AddMapAndQuiet(t, o, command);
    if (all) t.section("Output (bed, vcf-out, rawcnv)");
    AddOutputOptions(t, o, command);
    if (all) t.section("Other");
    t.flag("--help", "this text", [&o] { o.help = true; });
    t.alias("--help", "-h");
    t.flag("--version", "the version", [&o] { o.version = true; });
    // The first operand becomes the command and the later ones gather in inputs. Their number is
    // left to Validate, which can then name the command in its message.
    t.operands([&o](std::string_view operand) {
        if (o.command.empty())
            o.command = std::string(operand);
        else
            o.inputs.emplace_back(operand);
    });
    return t;
}

void Validate(const ConvertOptions& o) {
    const std::string& c = o.command;
    if (c.empty()) throw UsageError("no command given");
    if (CommandNamed(c) == nullptr) throw UsageError("unknown command " + c);
    if (o.inputs.size() != 1) throw UsageError(c + " takes exactly one input file");
    if (c == "report" && !o.mapPath.empty())
        throw UsageError("report writes no marker map: drop --map");
    if (c == "vcf-out" && o.mapPath.empty())
        throw UsageError("vcf-out needs --map, the marker map the calls were made with");
    // maxP starts at -1 and SetMaxP accepts nothing below 0, so a value of 0 or more shows that
    // the option was given, even as --max-p 0.
    if (c != "vcf-out" && (!o.samplesPath.empty() || o.maxP >= 0.0))
        throw UsageError("--samples and --max-p are options of vcf-out");
    if (!o.familyPath.empty() && c != "vcf-out") throw UsageError("--family is for vcf-out only");
    if (!o.assembly.empty() && c != "vcf-out") throw UsageError("--assembly is for vcf-out only");
    if (!o.mosaicPath.empty() && c != "vcf-out") throw UsageError("--mosaic is for vcf-out only");
    // The name goes into a VCF header line, which a line end would break in two. Taking unsigned
    // char keeps bytes from 0x80 up, as in UTF-8 names, from turning negative and being refused as
    // below 0x20.
    if (std::any_of(o.assembly.begin(), o.assembly.end(),
                    [](unsigned char ch) { return ch < 0x20 || ch == 0x7f; }))
        throw UsageError(
            "option --assembly needs a name without control characters (tab, line end)");
}

ConvertOptions ParseConvertOptions(int argc, const char* const* argv) {
    ConvertOptions o;
    try {
        ConvertOptionTable(o, "").parse(argc, argv, 1);
    } catch (const UsageError&) {
        // Who asks for the help after a typo gets it: of the command named before the fault.
        if (std::none_of(argv + 1, argv + argc,
                         [](std::string_view arg) { return arg == "-h" || arg == "--help"; }))
            throw;
        // What was parsed before the fault stays in o, because the callbacks write to it directly.
        // With "bed --nosuch --help" the command is already bed, so its own help can be shown.
        o.help = true;
    }
    // On this path nothing has been validated: input is empty, and the list and map paths may be
    // too.
    if (o.help || o.version) return o;
    Validate(o);
    o.input = o.inputs.front();
    // Defaults wait until the whole line is parsed, since --out-dir may stand anywhere in it.
    if (IsSplit(o.command) && o.listPath.empty())
        o.listPath = JoinPath(o.outDir, "sample_list.txt");
    // For bed an empty map path has a meaning of its own, no map, so it must stay empty there.
    if (o.command == "vcf" && o.mapPath.empty()) o.mapPath = JoinPath(o.outDir, "marker_map.pfb");
    return o;
}

std::string ConvertUsage(const std::string& command) {
    // A fresh struct makes the help show the initialisers, not what the user's line has set. It is
    // declared before the table, whose callbacks refer to it while the help is made.
    ConvertOptions defaults;
    const OptionTable table = ConvertOptionTable(defaults, command);
    if (const CommandUsage* c = CommandNamed(command)) {
        const std::string lines(c->lines);
        return table.help("Usage: arraycnv-convert " + command + " [options] " +
                          (IsSplit(command) ? "<input>" : "<results>") + "\n\n" +
                          lines.substr(0, lines.size() - 1));
    }
    std::string usage = "Usage: arraycnv-convert <command> [options] <input>\n\nCommands:\n";
    for (const CommandUsage& c : kCommandUsage) usage += c.lines;
    usage.pop_back();
    return table.help(usage) +
           "\n'arraycnv-convert <command> --help' shows the options of one command.\n";
}

}  // namespace arraycnv
