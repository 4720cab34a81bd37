/*
 * Turns the command line of arraycnv-reference into settings and turns settings back into text.
 * One option table, whose setters and default texts hold references into a ReferenceCommand,
 * serves both parsing and the help text. Parsing has two stages: each setter checks only the form
 * of its own value, then Validate checks ranges and conflicts once the whole line has been read,
 * so the order of options does not matter to those checks. ReferenceOptionsText goes the other way
 * and is written by hand, so an option that changes the built files has to be added both there and
 * in the table. The text helpers come in pairs, one writing the form that the other reads.
 */
#include "builder/reference_options.h"

#include <charconv>
#include <functional>
#include <limits>
#include <sstream>
#include <string_view>

#include "cli/option_binders.h"
#include "cli/option_table.h"
#include "store/genotypes.h"
#include "tool/option_values.h"

namespace arraycnv {

namespace {

// Arrays of up to a few million markers exist; the bound only keeps genome-wide marker
// indices, and the training panel's size, far inside int range.
constexpr int kMaxMarkers = 20000000;
constexpr int kMaxThreads = 256;

// Without a format or precision, to_chars writes the shortest text that reads back as exactly the
// same double, so 0.1 stays "0.1" and no digits are lost between a manifest and a rebuild. That
// form needs at most 24 characters, which is why the result's error code is not looked at.
std::string DoubleText(double v) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// Joins without spaces, so the list stays a single shell word and ParseList accepts it again.
template <std::size_t N>
std::string ListText(const std::array<double, N>& values) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) text += (i ? "," : "") + DoubleText(values[i]);
    return text;
}

// Every UsageError about a single option's value goes through here, which keeps the "option --x:
// ..." form uniform. It does not return, so callers need no fallback value after it.
[[noreturn]] void Fail(const std::string& option, const std::string& message) {
    throw UsageError("option " + option + ": " + message);
}

// The whole text must be the number: from_chars stops at the first character it cannot use, and
// the comparison of end catches the rest. For an int, "12x" stops at x and "1e6" stops at e, so
// both are refused, as are leading spaces, a plus sign and values that overflow T. The locale has
// no influence. A double may still come out as inf or nan, which is left to RequireRange.
template <typename T>
T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        Fail(option, "expected a number, got '" + text + "'");
    return value;
}

// Takes exactly N numbers: a comma must follow each value except the last. With N = 4, "1,2,3"
// fails at i = 2, where a comma is still due, and "1,2,3,4,5" fails at i = 3, where one is left
// over. An empty item, as in "1,,3,4", fails in ParseNumber.
template <std::size_t N>
std::array<double, N> ParseList(const std::string& option, const std::string& text) {
    std::array<double, N> values{};
    std::size_t begin = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = text.find(',', begin);
        const bool last = i + 1 == N;
        if (last != (comma == std::string::npos))
            Fail(option,
                 "expected " + std::to_string(N) + " comma-separated numbers, got '" + text + "'");
        // For the last value comma is npos, so the length is huge and substr cuts it at the end of
        // the text. The next line then wraps begin round to 0, which does no harm because the loop
        // is over.
        values[i] = ParseNumber<double>(option, text.substr(begin, comma - begin));
        begin = comma + 1;
    }
    return values;
}

// The test asks whether the value lies inside the range and negates that, instead of asking
// whether it lies outside, because every comparison with NaN is false: "nan" is therefore refused
// too. Both bounds are inclusive, and the int settings passed here convert to double exactly.
void RequireRange(const std::string& option, double value, double lo, double hi,
                  const std::string& range) {
    if (!(value >= lo && value <= hi))
        Fail(option, "must be " + range + ", got " + DoubleText(value));
}

// Window widths: 1 to 8 comma-separated integers from 100 bp to 100 Mb.
std::vector<int> ParseWindows(const std::string& option, const std::string& text) {
    std::vector<int> windows;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        // An empty text or a trailing comma yields an empty item, which ParseNumber refuses, so
        // the returned list holds at least one width. The order is kept, since the first width has
        // a role of its own as the GC column.
        const int w = ParseNumber<int>(option, text.substr(begin, comma - begin));
        RequireRange(option, w, 100, 100000000, "widths from 100 to 100000000 bp");
        windows.push_back(w);
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    // Counted only after every item has been read, so a malformed or out-of-range width is
    // reported before an excess of widths.
    if (windows.size() > 8) Fail(option, "takes at most 8 widths");
    return windows;
}

std::string WindowsText(const std::vector<int>& windows) {
    std::string text;
    for (const int w : windows) text += (text.empty() ? "" : ",") + std::to_string(w);
    return text;
}

// A value as a shell word: as it is when it holds only characters no shell treats specially,
// else in single quotes.
std::string ShellWord(const std::string& value) {
    // An empty value is not plain: left bare it would vanish from the command line, so it becomes
    // ''.
    bool plain = !value.empty();
    for (char c : value)
        plain = plain &&
                ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 std::string_view("-_./,:=+@%").find(c) != std::string_view::npos);
    if (plain) return value;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote in the value closes the string, adds
    // an escaped quote and opens it again: a'b becomes 'a'\''b'.
    for (char c : value) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

// Names one source of markers only, the VCF before the map before the synthesised count, because
// Validate refuses them in combination and the text has to pass it again. For the same reason
// --markers appears only when neither file is set. Unset --names and --par are left out, so that
// they are unset again on the rebuild and not pinned to one choice.
std::string ReferenceOptionsText(const ReferenceSettings& s) {
    std::string text = "--platform " + std::to_string(s.platform);
    if (!s.vcfFile.empty())
        text += " --from-vcf " + ShellWord(s.vcfFile);
    else
        text += s.mapFile.empty() ? " --markers " + std::to_string(s.markers)
                                  : " --map " + ShellWord(s.mapFile);
    if (s.names) text += std::string(" --names ") + MarkerNamingRuleText(*s.names);
    if (s.pseudoautosomal) text += " --par " + RangesText(*s.pseudoautosomal);
    if (!s.plinkPrefix.empty()) text += " --plink " + ShellWord(s.plinkPrefix);
    if (!s.genomeFasta.empty()) text += " --genome " + ShellWord(s.genomeFasta);
    if (!s.gcTable.empty()) text += " --gc-model " + ShellWord(s.gcTable);
    text += " --gc-windows " + WindowsText(s.gcWindows);
    text += " --founders " + std::to_string(s.mosaic.founders);
    text += " --switch-scale " + DoubleText(s.mosaic.switchScaleBp);
    text += " --flip " + DoubleText(s.mosaic.flipProbability);
    text += " --lrr-mean " + ListText(s.model.lrrMean);
    text += " --lrr-sd " + ListText(s.model.lrrSd);
    // The order is that of the --baf-sd setter: homozygous, half, third, quarter. Changing one
    // without the other would swap the deviations on a rebuild.
    text += " --baf-sd " +
            ListText(std::array<double, 4>{s.model.bafSdHomozygous, s.model.bafSdHalf,
                                           s.model.bafSdThird, s.model.bafSdQuarter});
    text += " --outliers " + DoubleText(s.model.outlierFraction);
    text += " --null-samples " + std::to_string(s.nullSamples);
    if (s.mosaicCalibration) text += " --mosaic-calibration";
    text += " --seed " + std::to_string(s.seed);
    return text;
}

namespace {

// Every option takes its text through one of these, so that a malformed value gets the
// builder's own "option --x: ..." message.
template <typename T>
std::function<void(std::string_view)> NumberInto(T& field, const char* option) {
    // The field is held by reference and written when the option is parsed, so it must outlive the
    // table; option is kept as a bare pointer, which suits the string literals passed in. The
    // field's type picks the accepted form: an int field refuses "1.5", and the unsigned seed
    // refuses "-1".
    return [&field, option](std::string_view text) {
        field = ParseNumber<T>(option, std::string(text));
    };
}

// An empty string in the settings means that the option was not given, so an explicit empty value
// is refused here; otherwise it would silently count as absent.
std::function<void(std::string_view)> NonEmptyInto(std::string& field, const char* option,
                                                   const char* what) {
    return [&field, option, what](std::string_view text) {
        if (text.empty()) Fail(option, std::string("needs a ") + what);
        field = std::string(text);
    };
}

// Reads the field when the text is asked for, not when the option is added. It keeps a reference,
// so it must be given a member of the settings and not a temporary.
std::function<std::string()> ShowNumber(const double& field) {
    return [&field] { return DoubleText(field); };
}

// For options whose default is a behaviour and not a value held in a field.
std::function<std::string()> ShowFixed(std::string text) {
    return [text = std::move(text)] { return text; };
}

// Takes the whole command and not just its settings, because --markers also has to record that it
// was given.
void AddOutputAndMarkers(OptionTable& t, ReferenceCommand& c) {
    ReferenceSettings& s = c.settings;
    t.section("Output");
    t.value("--out", "DIR",
            "folder to write, missing parents made (an existing one gains this build's files)",
            ShowText(s.outDir), [&s](std::string_view text) { s.outDir = std::string(text); });
    t.alias("--out", "-o");
    t.value("--platform", "N", "file names of platform 0 (550K), 1 (610K), 2 (660K)",
            ShowInt(s.platform), NumberInto(s.platform, "--platform"));
    t.alias("--platform", "-p");
    t.section("Markers");
    t.value("--map", "FILE", "marker map: Name Chr Position PFB, header allowed",
            ShowFixed("synthesised"), NonEmptyInto(s.mapFile, "--map", "file name"));
    t.value("--from-vcf", "FILE",
            "the sites of a cohort VCF/BCF as the map (ID, or CHROM:POS, as the name), "
            "frequencies from its FORMAT/GT, else the mean FORMAT/BAF; instead of --map",
            nullptr, NonEmptyInto(s.vcfFile, "--from-vcf", "file name"));
    t.value("--markers", "N", "markers of a synthesised map", ShowInt(s.markers),
            [&c](std::string_view text) {
                c.settings.markers = ParseNumber<int>("--markers", std::string(text));
                // The count alone cannot tell whether the option was used, since a user may type
                // the default 560000; Validate needs to know in order to refuse it beside --map or
                // --from-vcf.
                c.markersGiven = true;
            });
    t.value("--names", "all|classic", "markers of the map: every name, or only rs* and cn*",
            ShowFixed("all when the map has other names, else classic"),
            [&s](std::string_view text) {
                s.names = ParseMarkerNamingRule(std::string(text));
                if (!s.names)
                    Fail("--names", "must be all or classic, got '" + std::string(text) + "'");
            });
    t.value("--par", "A-B,C-D|none",
            "pseudo-autosomal ranges of X (bp), each holding an X marker of the map; none: X "
            "has no such markers",
            ShowFixed("GRCh37: " + RangesText(kDefaultPseudoautosomalRanges) +
                      "; GRCh38: " + RangesText(kGrch38PseudoautosomalRanges) +
                      " when X reaches past " + std::to_string(kGrch37XLength)),
            [&s](std::string_view text) {
                // Parsed into a local list, so a refused text leaves the setting unset. Once
                // assigned, the optional counts as set even if the list is empty, which differs
                // from unset, where the default ranges apply.
                std::vector<PositionRange> ranges;
                if (!ParseRanges(text, ranges))
                    Fail("--par",
                         "expected X ranges FIRST-LAST in base pairs, comma-separated, "
                         "or none, got '" +
                             std::string(text) + "'");
                s.pseudoautosomal = std::move(ranges);
            });
}

void AddGcModel(OptionTable& t, ReferenceSettings& s) {
    t.section("GC model (Illumina.<n>k.gcmodel, read by arraycnv --gc-adjust and --qc)");
    t.value("--genome", "FASTA",
            "window GC of every marker from this genome (plain or bgzipped; chromosomes named "
            "1 or chr1)",
            nullptr, NonEmptyInto(s.genomeFasta, "--genome", "file name"));
    t.value("--gc-model", "FILE", "a ready table: Name Chr Position GC (percent)", nullptr,
            NonEmptyInto(s.gcTable, "--gc-model", "file name"));
    t.value(
        "--gc-windows", "W1,W2,..",
        "window widths in bp, the first the GC column (a synthesised map gets a synthetic "
        "GC landscape)",
        [&s] { return WindowsText(s.gcWindows); },
        [&s](std::string_view text) {
            s.gcWindows = ParseWindows("--gc-windows", std::string(text));
        });
}

void AddPanelAndModel(OptionTable& t, ReferenceSettings& s) {
    t.section("Training panel");
    t.value(
        "--plink", "PREFIX",
        "cohort PREFIX.bed/.bim/.fam (SNP-major), up to " + std::to_string(kPanelSize) + " samples",
        ShowFixed("simulated haplotype mosaic"),
        NonEmptyInto(s.plinkPrefix, "--plink", "file prefix"));
    t.value("--founders", "K", "mosaic founder haplotypes per chromosome",
            ShowInt(s.mosaic.founders), NumberInto(s.mosaic.founders, "--founders"));
    t.value("--switch-scale", "BP", "founder switch probability 1 - exp(-d / BP)",
            ShowNumber(s.mosaic.switchScaleBp),
            NumberInto(s.mosaic.switchScaleBp, "--switch-scale"));
    t.value("--flip", "P", "probability that a copied allele flips",
            ShowNumber(s.mosaic.flipProbability), NumberInto(s.mosaic.flipProbability, "--flip"));
    t.section("Signal model");
    SignalModel& m = s.model;
    t.value(
        "--lrr-mean", "M0,..,M4", "LRR mean at copy numbers 0-4",
        [&m] { return ListText(m.lrrMean); },
        [&m](std::string_view text) {
            // The position in the list is the copy number, so exactly kMaxModelCopies + 1 values
            // are needed; a shorter list is an error and is not filled up with defaults.
            m.lrrMean = ParseList<kMaxModelCopies + 1>("--lrr-mean", std::string(text));
        });
    t.value(
        "--lrr-sd", "S0,..,S4", "LRR sd at copy numbers 0-4", [&m] { return ListText(m.lrrSd); },
        [&m](std::string_view text) {
            m.lrrSd = ParseList<kMaxModelCopies + 1>("--lrr-sd", std::string(text));
        });
    t.value(
        "--baf-sd", "H,D,T,Q", "BAF sd at centres 0 and 1, 1/2, 1/3 and 2/3, 1/4 and 3/4",
        [&m] {
            return ListText(std::array<double, 4>{m.bafSdHomozygous, m.bafSdHalf, m.bafSdThird,
                                                  m.bafSdQuarter});
        },
        [&m](std::string_view text) {
            // All four values are read before the first is stored, so a malformed list changes
            // none of them.
            const auto sd = ParseList<4>("--baf-sd", std::string(text));
            m.bafSdHomozygous = sd[0];
            m.bafSdHalf = sd[1];
            m.bafSdThird = sd[2];
            m.bafSdQuarter = sd[3];
        });
    t.value("--outliers", "F", "fraction of markers whose BAF is uniform on [0, 1]",
            ShowNumber(m.outlierFraction), NumberInto(m.outlierFraction, "--outliers"));
}

// Needs the whole command because --help and --version are recorded beside the settings, not in
// them.
void AddCalibrationAndFlags(OptionTable& t, ReferenceCommand& c) {
    ReferenceSettings& s = c.settings;
    t.section("Calibration");
    t.value("--null-samples", "S", "simulated normal samples calibrating the p-value tables",
            ShowInt(s.nullSamples), NumberInto(s.nullSamples, "--null-samples"));
    t.flag("--mosaic-calibration",
           "also calibrate the mosaic caller's false-call rate on the null samples "
           "(<map>.mosaic.calibration)",
           [&s] { s.mosaicCalibration = true; });
    t.value(
        "--seed", "N", "random seed", [&s] { return std::to_string(s.seed); },
        NumberInto(s.seed, "--seed"));
    t.value("--threads", "T", "worker threads; results do not depend on them", ShowInt(s.threads),
            NumberInto(s.threads, "--threads"));
    t.section("Other");
    t.flag("--quiet", "no progress bars", [&s] { s.progress = false; });
    t.alias("--quiet", "-q");
    t.flag("--help", "show this text", [&c] { c.help = true; });
    t.alias("--help", "-h");
    t.flag("--version", "show the version", [&c] { c.version = true; });
}

}  // namespace

// The table can be returned by value because its functions refer to command and not to the table
// itself. Moving or destroying command while the table is in use would leave those references
// dangling.
OptionTable ReferenceOptionTable(ReferenceCommand& command) {
    OptionTable table;
    table.acceptEqualsValues();
    AddOutputAndMarkers(table, command);
    AddGcModel(table, command.settings);
    AddPanelAndModel(table, command.settings);
    AddCalibrationAndFlags(table, command);
    return table;
}

// Stops at the first fault, so the order of the checks decides which message a user with several
// mistakes sees. Defaults are checked along with given values, so a changed default in the
// settings must stay within these ranges.
void Validate(const ReferenceCommand& command) {
    const ReferenceSettings& s = command.settings;
    const bool markersGiven = command.markersGiven;
    if (markersGiven && !s.mapFile.empty())
        throw UsageError("options --map and --markers exclude each other");
    // A line with both --markers and --map has already been refused above, so at most one of them
    // conflicts here and the message can name it.
    if (!s.vcfFile.empty() && (markersGiven || !s.mapFile.empty()))
        throw UsageError(std::string("options --from-vcf and ") +
                         (markersGiven ? "--markers" : "--map") + " exclude each other");
    RequireRange("--platform", s.platform, 0, 2, "0, 1 or 2");
    RequireRange("--markers", s.markers, 22, kMaxMarkers,
                 "between 22 and " + std::to_string(kMaxMarkers));
    RequireRange("--founders", s.mosaic.founders, 1, 100000, "between 1 and 100000");
    // The scale is a divisor in 1 - exp(-d / BP), so zero is kept out by the small lower bound,
    // and an infinite value by the largest finite double.
    RequireRange("--switch-scale", s.mosaic.switchScaleBp, 1e-9, std::numeric_limits<double>::max(),
                 "positive");
    RequireRange("--flip", s.mosaic.flipProbability, 0, 1, "between 0 and 1");
    for (double sd : s.model.lrrSd) RequireRange("--lrr-sd", sd, 1e-9, 100, "positive");
    for (double m : s.model.lrrMean)
        RequireRange("--lrr-mean", m, -100, 100, "between -100 and 100");
    for (double sd :
         {s.model.bafSdHomozygous, s.model.bafSdHalf, s.model.bafSdThird, s.model.bafSdQuarter})
        RequireRange("--baf-sd", sd, 1e-6, 1, "between 1e-6 and 1");
    RequireRange("--outliers", s.model.outlierFraction, 1e-9, 0.5, "between 1e-9 and 0.5");
    RequireRange("--null-samples", s.nullSamples, 1, 1000000, "between 1 and 1000000");
    RequireRange("--threads", s.threads, 1, kMaxThreads,
                 "between 1 and " + std::to_string(kMaxThreads));
    // The --out setter stores whatever it is given, so this is where an empty folder name is
    // caught.
    if (s.outDir.empty()) Fail("--out", "needs a folder name");
    if (!s.genomeFasta.empty() && !s.gcTable.empty())
        throw UsageError("options --genome and --gc-model exclude each other");
}

ReferenceCommand ParseReferenceArguments(const std::vector<std::string>& args) {
    ReferenceCommand command;
    // The first entry fills the program name's place, and parsing starts at index 1 to skip it.
    // The other pointers lead into the strings of args, which stay alive and unchanged during the
    // parse.
    std::vector<const char*> argv = {"arraycnv-reference"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    // The table is a temporary that is gone at the end of this statement, so no reference into
    // command is left when command is returned.
    ReferenceOptionTable(command).parse(static_cast<int>(argv.size()), argv.data(), 1);
    // A request for help or the version is honoured even when other options conflict or are out of
    // range.
    if (!command.help && !command.version) Validate(command);
    return command;
}

// Binds the table to a fresh command that nothing is parsed into, so the defaults shown are the
// member initialisers themselves and cannot drift from what a build uses.
std::string ReferenceHelpText() {
    ReferenceCommand defaults;
    return ReferenceOptionTable(defaults).help(
               "Usage: arraycnv-reference [options]\n"
               "Builds the configfile folder that arraycnv reads: marker map, training "
               "genotypes,\nmodel tables and p-value tables (plain, and for --refine), from the "
               "signal model\nand, where given, the user's marker map and cohort. The same "
               "options give\nbyte-identical files.") +
           "\nWith no option at all it shows this text and builds nothing (status 1); the\n"
           "defaults build with: arraycnv-reference --out configfile\n";
}

}  // namespace arraycnv
