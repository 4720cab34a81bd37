/*
 * Turns the command line into run settings, and later turns the chosen platform into the paths of
 * the reference files. ParseCommandLine matches each word against kOptions and passes the row's
 * index to Apply, which hands it to one of three switch functions that fill the settings. Those
 * case numbers are positions in kOptions, so the table, the two index constants and the switches
 * must change together. ResolvePlatform has to run after parsing and after the reference folder is
 * opened, because that step may supply the platform. Problems come back as text or a flag for the
 * caller to print.
 */
#include "app/options.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "hmm/hmm_calibration.h"
#include "reference_folder/reference_files.h"

namespace arraycnv {
namespace {

// What follows the option word. Path stands for any text kept as given, not just file names: the
// QC limits use it because Integer would read 0.35 as 0.
enum class ValueKind { None, Integer, Path };

// The prefix length decides how strict a match is. Shorter than the name, it accepts shortened
// forms (8 for --platform accepts --platfo); equal to the name's length, it accepts longer words
// that begin with it; one more takes in the terminating NUL and demands the exact word.
struct OptionSpec {
    const char* name;
    int prefix;  // number of leading characters compared
    ValueKind kind;
};

// Index in kOptions of the classic table's last option (-pdup); the options after it are the
// additions beyond that table.
constexpr int kLastClassicOption = 11;
// Index of --qc, the first of the additions that add per-sample stages.
constexpr int kFirstStageOption = 21;

// Tried in this order; the first whose prefix matches wins.
constexpr OptionSpec kOptions[] = {
    {"--platform", 8, ValueKind::Integer},
    {"--filelist", 10, ValueKind::Path},
    {"--outfile", 9, ValueKind::Path},
    {"--callcnv", 9, ValueKind::None},
    {"-NOnormal", 9, ValueKind::None},
    {"-chrid", 6, ValueKind::Integer},
    {"-min", 4, ValueKind::Integer},
    {"-max", 4, ValueKind::Integer},
    {"-sta", 4, ValueKind::Integer},
    {"-end", 4, ValueKind::Integer},
    {"-pdel", 5, ValueKind::Path},
    {"-pdup", 5, ValueKind::Path},
    {"--refine", 8, ValueKind::None},
    {"--threads", 9, ValueKind::Integer},
    {"--cache", 7, ValueKind::Path},
    {"--no-cache", 10, ValueKind::None},
    // Compared with their terminating NUL, so only the exact word matches: "-h" must not take
    // every argument that begins with it.
    {"--help", 7, ValueKind::None},
    {"-h", 3, ValueKind::None},
    {"--version", 10, ValueKind::None},
    {"--hmm", 5, ValueKind::None},
    {"--reference", 11, ValueKind::Path},
    // Matched in full too, so that no other word and no shortened form takes them.
    {"--qc", 5, ValueKind::Path},
    {"--qc-max-lrr-sd", 16, ValueKind::Path},
    {"--qc-max-baf-drift", 19, ValueKind::Path},
    {"--qc-max-wf", 12, ValueKind::Path},
    {"--gc-adjust", 12, ValueKind::None},
    {"--tail-pvalues", 16, ValueKind::None},
    {"--sex", 6, ValueKind::Path},
    {"--mosaic", 9, ValueKind::Path},
    {"--mosaic-build", 15, ValueKind::Path},
};

// Decimal integer as the command line reads it: leading white space, optional sign, digits;
// the rest ignored; no digits gives 0. Returns false when the value does not fit an int.
bool ReadInteger(const char* text, int& value) {
    const char* p = text;
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    // One sign at most is consumed, so "+-5" has no digit after its sign and reads as 0.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Stopping here, digit by digit, keeps magnitude from overflowing however long the text
        // is. The bound is one above INT_MAX so that -2147483648 still gets through; the range
        // test after the loop then rejects 2147483648 without a minus sign.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX || signedValue < INT_MIN) return false;
    value = static_cast<int>(signedValue);
    return true;
}

// The options of the classic table (indices 0 to kLastClassicOption of kOptions).
void ApplyClassicOption(RunSettings& s, int option, const char* value, int integer) {
    switch (option) {
        case 0:
            // The flag records that a platform was given, so an explicit 0 differs from the
            // default in ResolvePlatform's message, and a reference folder's manifest does not
            // replace it.
            s.PLATFORM = true;
            s.Platform = integer;
            break;
        case 1:
            s.FILE_LIST = true;
            s.listPath = value;
            break;
        case 2:
            s.OUT_FILE = true;
            s.outPath = value;
            break;
        case 3:
            s.CALL_CNV = true;
            break;
        case 4:
            s.NO_NORMALIZATION = true;
            s.nonormal = 1;
            break;
        case 5:
            s.CHRID = true;
            s.chrid = integer;
            // The text is kept beside the number because a reference folder reads it against its
            // own chromosome names. "X" gives the integer 0 here, which without a folder means all
            // chromosomes.
            s.chridText = value;
            break;
        case 6:
            s.MIN_CNV_LENGTH = integer;
            break;
        case 7:
            s.MAX_CNV_LENGTH = integer;
            break;
        case 8:
            // RunTool tests this flag, not the number, before filling in its default of 1, so an
            // explicit 0 is kept. SUBJECT_END works the same way with 1000000.
            s.SUBJECT_STA = true;
            s.StartSubject = integer;
            break;
        case 9:
            s.SUBJECT_END = true;
            s.EndSubject = integer;
            break;
        case 10:
            s.PDEL_FILE = true;
            s.pDelPath = value;
            break;
        case 11:
            s.PDUP_FILE = true;
            s.pDupPath = value;
            break;
    }
}

// The options beyond the classic table that set the run up: modes, threads, the reference
// image, help and version, the reference folder.
void ApplyAddedOption(ParsedCommand& parsed, int option, const char* value, int integer) {
    RunSettings& s = parsed.settings;
    switch (option) {
        case 12:
            s.REFINE = true;
            break;
        case 13:
            // Not range-checked here: "abc" reads as 0, and RunTool then refuses anything below 1.
            s.THREADS = integer;
            break;
        case 14:
            s.cacheDir = value;
            break;
        case 15:
            s.NO_CACHE = true;
            break;
        case 16:
        case 17:
            parsed.help = true;
            break;
        case 18:
            parsed.version = true;
            break;
        case 19:
            s.HMM = true;
            break;
        case 20:
            // Set even when the name is empty, which lets OpenFolderOfRun tell an empty folder
            // name from an option that was not given. The flags for --qc, --sex and --mosaic serve
            // the same purpose.
            s.REFERENCE = true;
            s.referenceDir = value;
            break;
    }
}

// The options beyond the classic table that add per-sample stages: QC and its limits, GC
// adjustment, tail p-values, sexes, mosaic events.
void ApplyStageOption(RunSettings& s, int option, const char* value) {
    switch (option) {
        case 21:
            s.QC = true;
            s.qcPath = value;
            break;
        case 22:
            // The limits stay text until ReadQcLimit parses them; an empty one leaves the default
            // in place.
            s.qcMaxLrrSd = value;
            break;
        case 23:
            s.qcMaxBafDrift = value;
            break;
        case 24:
            s.qcMaxWf = value;
            break;
        case 25:
            s.GC_ADJUST = true;
            break;
        case 26:
            s.TAIL_PVALUES = true;
            break;
        case 27:
            s.SEX = true;
            s.sexPath = value;
            break;
        case 28:
            s.MOSAIC = true;
            s.mosaicPath = value;
            break;
        case 29:
            // Has no flag of its own: ReadMosaicOptions checks the name against the known builds
            // unless it is empty.
            s.mosaicBuild = value;
            break;
    }
}

// Splits the table by index: 0 to 11 classic, 12 to 20 added, 21 onwards stages. A repeated option
// simply assigns again, so its last value stands.
void Apply(ParsedCommand& parsed, int option, const char* value, int integer) {
    if (option <= kLastClassicOption)
        ApplyClassicOption(parsed.settings, option, value, integer);
    else if (option < kFirstStageOption)
        ApplyAddedOption(parsed, option, value, integer);
    else
        ApplyStageOption(parsed.settings, option, value);
}

}  // namespace

// Builds the text without printing it. The argument count leaves out the program name but includes
// option values.
std::string BadCommandReport(const std::string& echo, int argumentCount,
                             const std::string& program) {
    std::string r;
    r += "\n";
    r += "Bad Command: " + echo + "\t with: " + std::to_string(argumentCount) +
         (argumentCount >= 2 ? " arguments." : " argument.") + "\n";
    r += "\n";
    r += "usage: " + program + "  <flags (optional)>\n";
    r += "flags:\n";
    r += "\t1. Platform \n";
    r += "\t< --platform > \tCurrently support two platforms: \n";
    r += "\t\t 0 \tIllumina.550K (Default)\n";
    r += "\t\t 1 \tIllumina.610K\n";
    r += "\n";
    r += "\t2. CNV Calling\n";
    r += "\t--callcnv\tCall CNV for each sample.\n";
    r += "\t--filelist\tFilelist with File_Name, sample_ID.\n";
    r += "\t< -chrid >   \tCall CNV on the chromosome chrid specifies. Default analyzes all 22 "
         "chromosomes.\n";
    r += "\t< -min >     \tMin number of probes covered by the CNV. Default is 3.\n";
    r += "\n";
    r += "\t3. Out File\n";
    r += "\t--outfile  \tOut file.\n";
    r += "\n";
    return r;
}

ParsedCommand ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommand parsed;
    RunSettings& s = parsed.settings;
    // With argc 0 there is no program name to read, and building a string from a null argv[0]
    // would be undefined.
    const std::string program = argc > 0 ? argv[0] : "";
    std::string echo = program;
    bool valid = true;
    // A word that matches no row is echoed and otherwise ignored; it does not make the command
    // invalid.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        echo += ' ';
        echo += arg;
        for (int k = 0; k < static_cast<int>(std::size(kOptions)); ++k) {
            const OptionSpec& opt = kOptions[k];
            if (std::strncmp(arg, opt.name, static_cast<std::size_t>(opt.prefix)) != 0) continue;
            const char* value = "";
            int integer = 0;
            if (opt.kind != ValueKind::None) {
                if (i + 1 >= argc) {
                    valid = false;  // the option's value is missing
                    break;
                }
                // The next word is taken whatever it looks like, which lets -5 be a value.
                // Advancing i here also keeps the value from being matched as an option or added
                // to echo.
                value = argv[++i];
                // An integer that does not fit marks the command invalid, but parsing goes on, so
                // a later --help still takes effect and the echo is complete.
                if (opt.kind == ValueKind::Integer && !ReadInteger(value, integer)) valid = false;
            }
            Apply(parsed, k, value, integer);
            break;
        }
    }
    // Comes before the validity test so that help and version work without the required options.
    // ok is not set on this path, so the caller must look at help and version first, as main does.
    if (parsed.help || parsed.version) return parsed;
    // For example, "arraycnv --callcnv --filelist a.txt" lacks --outfile: the report echoes
    // "arraycnv --callcnv --filelist" and counts 3 arguments.
    if (!valid || !s.CALL_CNV || !s.FILE_LIST || !s.OUT_FILE) {
        parsed.badCommandReport = BadCommandReport(echo, argc - 1, program);
        return parsed;
    }
    if (s.outPath.empty()) s.outPath = "TEMP";
    parsed.ok = true;
    return parsed;
}

// Empty for platforms 0 to 2. CallAndReport adds the note after an input error, since
// ResolvePlatform stays silent about an unknown number.
std::string UnknownPlatformNote(const RunSettings& s) {
    const int platform = s.PLATFORM ? s.Platform : 0;
    if (platform >= 0 && platform <= 2) return "";
    return "--platform " + std::to_string(platform) +
           " selects no reference files: the platforms are 0 (Illumina 550k), 1 (Illumina 610k) "
           "and 2 (Illumina 660k)";
}

std::string ResolvePlatform(RunSettings& s) {
    static const char* const kMessages[] = {"Data is come from Platform: Illumina 550k.",
                                            "Data is come from Platform: Illumina 610k.",
                                            "Data is come from Platform: Illumina 660k."};
    const int platform = s.PLATFORM ? s.Platform : 0;
    std::string message;
    // This range test also guards the index into kMessages below.
    if (platform < 0 || platform > 2) {
        s.mapPath.clear();
        s.genotypePath.clear();
        // Tables named with -pdel or -pdup are the user's choice and survive, here and in the
        // known-platform case.
        if (!s.PDEL_FILE) s.pDelPath.clear();
        if (!s.PDUP_FILE) s.pDupPath.clear();
        return message;
    }
    message = s.PLATFORM ? kMessages[platform] : "Using Default Platform: Illumina 550k.";
    const PlatformFiles files = PlatformFileNames(platform);
    // A named reference folder replaces ./configfile, while the file names inside still follow the
    // platform: with --reference ref, every path built below starts with "ref/".
    const std::string dir = (s.referenceDir.empty() ? "./configfile" : s.referenceDir) + "/";
    s.mapPath = dir + files.markerMap;
    s.genotypePath = dir + files.genotypes;
    if (!s.PDEL_FILE) s.pDelPath = dir + DeletionTableName(files, "");
    if (!s.PDUP_FILE) s.pDupPath = dir + DuplicationTableName(files, "");
    // Follows the platform's own prefix even when -pdel or -pdup name other tables.
    s.hmmCalibrationPath = HmmCalibrationFileName(dir + files.pValuePrefix);
    return message;
}

}  // namespace arraycnv
