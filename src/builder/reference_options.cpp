#include "builder/reference_options.h"

#include <charconv>
#include <limits>
#include <sstream>
#include <string_view>

#include "store/genotypes.h"
#include "tool/option_values.h"

namespace arraycnv {

namespace {

// Arrays of up to a few million markers exist; the bound only keeps genome-wide marker
// indices, and the training panel's size, far inside int range.
constexpr int kMaxMarkers = 20000000;
constexpr int kMaxThreads = 256;

std::string DoubleText(double v) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

template <std::size_t N>
std::string ListText(const std::array<double, N>& values) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) text += (i ? "," : "") + DoubleText(values[i]);
    return text;
}

[[noreturn]] void Fail(const std::string& option, const std::string& message) {
    throw UsageError("option " + option + ": " + message);
}

template <typename T>
T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        Fail(option, "expected a number, got '" + text + "'");
    return value;
}

template <std::size_t N>
std::array<double, N> ParseList(const std::string& option, const std::string& text) {
    std::array<double, N> values{};
    std::size_t begin = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = text.find(',', begin);
        const bool last = i + 1 == N;
        if (last != (comma == std::string::npos))
            Fail(option, "expected " + std::to_string(N) + " comma-separated numbers, got '" +
                             text + "'");
        values[i] = ParseNumber<double>(option, text.substr(begin, comma - begin));
        begin = comma + 1;
    }
    return values;
}

void RequireRange(const std::string& option, double value, double lo, double hi,
                  const std::string& range) {
    if (!(value >= lo && value <= hi)) Fail(option, "must be " + range + ", got " + DoubleText(value));
}

void Validate(const ReferenceSettings& s, bool markersGiven) {
    if (markersGiven && !s.mapFile.empty())
        throw UsageError("options --map and --markers exclude each other");
    if (!s.vcfFile.empty() && (markersGiven || !s.mapFile.empty()))
        throw UsageError(std::string("options --from-vcf and ") + (markersGiven ? "--markers" : "--map") +
                         " exclude each other");
    RequireRange("--platform", s.platform, 0, 2, "0, 1 or 2");
    RequireRange("--markers", s.markers, 22, kMaxMarkers, "between 22 and " + std::to_string(kMaxMarkers));
    RequireRange("--founders", s.mosaic.founders, 1, 100000, "between 1 and 100000");
    RequireRange("--switch-scale", s.mosaic.switchScaleBp, 1e-9, std::numeric_limits<double>::max(),
                 "positive");
    RequireRange("--flip", s.mosaic.flipProbability, 0, 1, "between 0 and 1");
    for (double sd : s.model.lrrSd) RequireRange("--lrr-sd", sd, 1e-9, 100, "positive");
    for (double m : s.model.lrrMean) RequireRange("--lrr-mean", m, -100, 100, "between -100 and 100");
    for (double sd : {s.model.bafSdHomozygous, s.model.bafSdHalf, s.model.bafSdThird,
                      s.model.bafSdQuarter})
        RequireRange("--baf-sd", sd, 1e-6, 1, "between 1e-6 and 1");
    RequireRange("--outliers", s.model.outlierFraction, 1e-9, 0.5, "between 1e-9 and 0.5");
    RequireRange("--null-samples", s.nullSamples, 1, 1000000, "between 1 and 1000000");
    RequireRange("--threads", s.threads, 1, kMaxThreads, "between 1 and " + std::to_string(kMaxThreads));
    if (s.outDir.empty()) Fail("--out", "needs a folder name");
    if (!s.genomeFasta.empty() && !s.gcTable.empty())
        throw UsageError("options --genome and --gc-model exclude each other");
}

// Window widths: 1 to 8 comma-separated integers from 100 bp to 100 Mb.
std::vector<int> ParseWindows(const std::string& option, const std::string& text) {
    std::vector<int> windows;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        const int w = ParseNumber<int>(option, text.substr(begin, comma - begin));
        RequireRange(option, w, 100, 100000000, "widths from 100 to 100000000 bp");
        windows.push_back(w);
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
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
    bool plain = !value.empty();
    for (char c : value)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          std::string_view("-_./,:=+@%").find(c) != std::string_view::npos);
    if (plain) return value;
    std::string quoted = "'";
    for (char c : value) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string ReferenceOptionsText(const ReferenceSettings& s) {
    std::string text = "--platform " + std::to_string(s.platform);
    if (!s.vcfFile.empty())
        text += " --from-vcf " + ShellWord(s.vcfFile);
    else
        text += s.mapFile.empty() ? " --markers " + std::to_string(s.markers) : " --map " + ShellWord(s.mapFile);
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
    text += " --baf-sd " + ListText(std::array<double, 4>{s.model.bafSdHomozygous, s.model.bafSdHalf,
                                                         s.model.bafSdThird, s.model.bafSdQuarter});
    text += " --outliers " + DoubleText(s.model.outlierFraction);
    text += " --null-samples " + std::to_string(s.nullSamples);
    if (s.mosaicCalibration) text += " --mosaic-calibration";
    text += " --seed " + std::to_string(s.seed);
    return text;
}

namespace {

// One option of the command line and its value: "--option=value" or the next argument.
class OptionAt {
public:
    OptionAt(const std::vector<std::string>& args, std::size_t& i) : args_(args), i_(i) {
        name = args[i];
        if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value_ = name.substr(eq + 1);
            name.resize(eq);
            hasValue_ = true;
        }
    }

    // The option's value, taking the next argument when it was not given with '='.
    const std::string& value() {
        if (!hasValue_) {
            if (i_ + 1 >= args_.size()) Fail(name, "needs a value");
            value_ = args_[++i_];
            hasValue_ = true;
        }
        return value_;
    }

    // A file name or prefix value, which must not be empty.
    const std::string& nonEmpty(const char* what) {
        if (value().empty()) Fail(name, std::string("needs a ") + what);
        return value_;
    }

    bool hasValue() const { return hasValue_; }

    std::string name;

private:
    const std::vector<std::string>& args_;
    std::size_t& i_;
    std::string value_;
    bool hasValue_ = false;
};

// Sets the output, map, GC model or panel option o names; false when it names none of them.
bool ApplyInputOption(OptionAt& o, ReferenceSettings& s, bool& markersGiven) {
    const std::string& option = o.name;
    if (option == "-o" || option == "--out") {
        s.outDir = o.value();
    } else if (option == "-p" || option == "--platform") {
        s.platform = ParseNumber<int>(option, o.value());
    } else if (option == "--map") {
        s.mapFile = o.nonEmpty("file name");
    } else if (option == "--from-vcf") {
        s.vcfFile = o.nonEmpty("file name");
    } else if (option == "--markers") {
        s.markers = ParseNumber<int>(option, o.value());
        markersGiven = true;
    } else if (option == "--names") {
        s.names = ParseMarkerNamingRule(o.value());
        if (!s.names) Fail(option, "must be all or classic, got '" + o.value() + "'");
    } else if (option == "--par") {
        std::vector<PositionRange> ranges;
        if (!ParseRanges(o.value(), ranges))
            Fail(option, "expected X ranges FIRST-LAST in base pairs, comma-separated, or none, "
                         "got '" + o.value() + "'");
        s.pseudoautosomal = std::move(ranges);
    } else if (option == "--genome") {
        s.genomeFasta = o.nonEmpty("file name");
    } else if (option == "--gc-model") {
        s.gcTable = o.nonEmpty("file name");
    } else if (option == "--gc-windows") {
        s.gcWindows = ParseWindows(option, o.value());
    } else if (option == "--plink") {
        s.plinkPrefix = o.nonEmpty("file prefix");
    } else {
        return false;
    }
    return true;
}

// Sets the mosaic, signal model or calibration option o names; false when it names none.
bool ApplyModelOption(OptionAt& o, ReferenceSettings& s) {
    const std::string& option = o.name;
    if (option == "--founders") {
        s.mosaic.founders = ParseNumber<int>(option, o.value());
    } else if (option == "--switch-scale") {
        s.mosaic.switchScaleBp = ParseNumber<double>(option, o.value());
    } else if (option == "--flip") {
        s.mosaic.flipProbability = ParseNumber<double>(option, o.value());
    } else if (option == "--lrr-mean") {
        s.model.lrrMean = ParseList<kMaxModelCopies + 1>(option, o.value());
    } else if (option == "--lrr-sd") {
        s.model.lrrSd = ParseList<kMaxModelCopies + 1>(option, o.value());
    } else if (option == "--baf-sd") {
        const auto sd = ParseList<4>(option, o.value());
        s.model.bafSdHomozygous = sd[0];
        s.model.bafSdHalf = sd[1];
        s.model.bafSdThird = sd[2];
        s.model.bafSdQuarter = sd[3];
    } else if (option == "--outliers") {
        s.model.outlierFraction = ParseNumber<double>(option, o.value());
    } else if (option == "--null-samples") {
        s.nullSamples = ParseNumber<int>(option, o.value());
    } else if (option == "--seed") {
        s.seed = ParseNumber<std::uint64_t>(option, o.value());
    } else if (option == "--threads") {
        s.threads = ParseNumber<int>(option, o.value());
    } else {
        return false;
    }
    return true;
}

// Sets the flag o names (help, version, quiet, mosaic calibration); false when it names
// none. A flag takes no value.
bool ApplyFlag(const OptionAt& o, ReferenceCommand& command) {
    const std::string& option = o.name;
    if (option == "-h" || option == "--help")
        command.help = true;
    else if (option == "--version")
        command.version = true;
    else if (option == "-q" || option == "--quiet")
        command.settings.progress = false;
    else if (option == "--mosaic-calibration")
        command.settings.mosaicCalibration = true;
    else
        return false;
    if (o.hasValue()) Fail(option, "takes no value");
    return true;
}

}  // namespace

ReferenceCommand ParseReferenceArguments(const std::vector<std::string>& args) {
    ReferenceCommand command;
    ReferenceSettings& s = command.settings;
    bool markersGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        OptionAt o(args, i);
        if (!ApplyFlag(o, command) && !ApplyInputOption(o, s, markersGiven) &&
            !ApplyModelOption(o, s))
            throw UsageError("unknown option '" + args[i] + "'");
    }
    if (!command.help && !command.version) Validate(s, markersGiven);
    return command;
}

namespace {

// The help text's output, marker and GC model sections, with the defaults of d.
std::string InputsHelp(const ReferenceSettings& d) {
    std::ostringstream out;
    out << "\nOutput:\n"
           "  -o, --out DIR           folder to write, missing parents made (an existing\n"
           "                          one gains this build's files) ["
        << d.outDir
        << "]\n"
           "  -p, --platform N        file names of platform 0 (550K), 1 (610K), 2 (660K) ["
        << d.platform
        << "]\n"
           "\nMarkers:\n"
           "  --map FILE              marker map: Name Chr Position PFB, header allowed\n"
           "                          [synthesised]\n"
           "  --from-vcf FILE         the sites of a cohort VCF/BCF as the map (ID, or\n"
           "                          CHROM:POS, as the name), frequencies from its FORMAT/GT,\n"
           "                          else the mean FORMAT/BAF; instead of --map\n"
           "  --markers N             markers of a synthesised map ["
        << d.markers
        << "]\n"
           "  --names all|classic     markers of the map: every name, or only rs* and cn*\n"
           "                          [all when the map has other names, else classic]\n"
           "  --par A-B,C-D|none      pseudo-autosomal ranges of X (bp), each holding an X\n"
           "                          marker of the map; none: X has no such markers\n"
           "                          [GRCh37: "
        << RangesText(kDefaultPseudoautosomalRanges)
        << ";\n"
           "                          GRCh38: "
        << RangesText(kGrch38PseudoautosomalRanges)
        << "\n"
           "                          when X reaches past "
        << kGrch37XLength << "]\n"
           "\nGC model (Illumina.<n>k.gcmodel, read by arraycnv --gc-adjust and --qc):\n"
           "  --genome FASTA          window GC of every marker from this genome (plain or\n"
           "                          bgzipped; chromosomes named 1 or chr1)\n"
           "  --gc-model FILE         a ready table: Name Chr Position GC (percent)\n"
           "  --gc-windows W1,W2,..   window widths in bp, the first the GC column ["
        << WindowsText(d.gcWindows)
        << "]\n"
           "                          [a synthesised map gets a synthetic GC landscape]\n";
    return out.str();
}

// The help text's training panel, signal model and calibration sections, with the defaults
// of d.
std::string ModelHelp(const ReferenceSettings& d) {
    std::ostringstream out;
    out << "\nTraining panel:\n"
           "  --plink PREFIX          cohort PREFIX.bed/.bim/.fam (SNP-major), up to "
        << kPanelSize
        << " samples\n"
           "                          [simulated haplotype mosaic]\n"
           "  --founders K            mosaic founder haplotypes per chromosome ["
        << d.mosaic.founders
        << "]\n"
           "  --switch-scale BP       founder switch probability 1 - exp(-d / BP) ["
        << DoubleText(d.mosaic.switchScaleBp)
        << "]\n"
           "  --flip P                probability that a copied allele flips ["
        << DoubleText(d.mosaic.flipProbability)
        << "]\n"
           "\nSignal model:\n"
           "  --lrr-mean M0,..,M4     LRR mean at copy numbers 0-4 ["
        << ListText(d.model.lrrMean)
        << "]\n"
           "  --lrr-sd S0,..,S4       LRR sd at copy numbers 0-4 ["
        << ListText(d.model.lrrSd)
        << "]\n"
           "  --baf-sd H,D,T,Q        BAF sd at centres 0 and 1, 1/2, 1/3 and 2/3, 1/4 and 3/4\n"
           "                          ["
        << ListText(std::array<double, 4>{d.model.bafSdHomozygous, d.model.bafSdHalf,
                                          d.model.bafSdThird, d.model.bafSdQuarter})
        << "]\n"
           "  --outliers F            fraction of markers whose BAF is uniform on [0, 1] ["
        << DoubleText(d.model.outlierFraction)
        << "]\n"
           "\nCalibration:\n"
           "  --null-samples S        simulated normal samples calibrating the p-value tables ["
        << d.nullSamples
        << "]\n"
           "  --mosaic-calibration    also calibrate the mosaic caller's false-call rate on the\n"
           "                          null samples (<map>.mosaic.calibration) [off]\n"
           "  --seed N                random seed ["
        << d.seed
        << "]\n"
           "  --threads T             worker threads; results do not depend on them ["
        << d.threads << "]\n";
    return out.str();
}

}  // namespace

std::string ReferenceHelpText() {
    const ReferenceSettings d;
    return "Usage: arraycnv-reference [options]\n"
           "Builds the configfile folder that arraycnv reads: marker map, training genotypes,\n"
           "model tables and p-value tables (plain, and for --refine), from the signal model\n"
           "and, where given, the user's marker map and cohort. The same options give\n"
           "byte-identical files.\n" +
           InputsHelp(d) + ModelHelp(d) +
           "  -q, --quiet             no progress bars\n"
           "  -h, --help              show this text\n"
           "  --version               show the version\n"
           "\nWith no option at all it shows this text and builds nothing (status 1); the\n"
           "defaults build with: arraycnv-reference --out configfile\n";
}

}  // namespace arraycnv
