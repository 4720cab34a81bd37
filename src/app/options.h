#ifndef ARRAYCNV_APP_OPTIONS_H
#define ARRAYCNV_APP_OPTIONS_H

#include <string>

namespace arraycnv {

// The run settings as the command line leaves them (before platform resolution).
struct RunSettings {
    bool PLATFORM = false;
    int Platform = 0;
    bool FILE_LIST = false;
    bool OUT_FILE = false;
    bool CALL_CNV = false;
    bool NO_NORMALIZATION = false;  // accepted for compatibility; nothing reads it
    int nonormal = 0;
    bool CHRID = false;
    bool SUBJECT_STA = false;
    bool SUBJECT_END = false;
    int StartSubject = 0;
    int EndSubject = 0;
    bool PDEL_FILE = false;
    bool PDUP_FILE = false;
    int MIN_CNV_LENGTH = 3;
    int MAX_CNV_LENGTH = 20;  // passed on; no step reads it
    bool REFINE = false;
    int THREADS = 1;
    bool NO_CACHE = false;
    std::string cacheDir;
    bool HMM = false;  // the likelihood caller's calls replace the detectors' rows
    bool REFERENCE = false;
    std::string referenceDir;  // --reference DIR; ./configfile without it
    std::string chridText;     // -chrid's value as given, for a reference's own labels
    bool QC = false;           // --qc FILE: the per-sample QC table
    std::string qcPath;
    std::string qcMaxLrrSd, qcMaxBafDrift, qcMaxWf;  // limit texts; empty: the defaults
    bool GC_ADJUST = false;     // --gc-adjust: GC regression of the LRR before normalisation
    bool TAIL_PVALUES = false;  // --tail-pvalues: p-values from the tables' fitted tails
    bool SEX = false;           // --sex FILE: given sexes, checked against chromosome X
    std::string sexPath;
    bool MOSAIC = false;  // --mosaic FILE: the table of mosaic events
    std::string mosaicPath;
    std::string mosaicBuild;  // --mosaic-build: the genome build of its centromeres; empty: GRCh37

    int chrid = 0;
    std::string listPath, outPath, mapPath, genotypePath, pDelPath, pDupPath;
    std::string hmmCalibrationPath;  // the platform's calibration of the likelihood caller
};

// Outcome of reading the command line: a request for the usage or the version, settings, or
// the bad-command report to print.
struct ParsedCommand {
    bool ok = false;
    bool help = false;     // --help or -h: the usage on standard output, status 0
    bool version = false;  // --version (when not help): the version on standard output
    RunSettings settings;
    std::string badCommandReport;  // complete text for standard error when !ok
};

// Reads the arguments by the option table (prefix matching, first match wins, values taken
// from the next argument). A command without --callcnv, --filelist and --outfile, an option
// missing its value, or an integer value outside the int range gives the bad-command report;
// --help, -h or --version (whole words, where an option may stand) make any command valid.
ParsedCommand ParseCommandLine(int argc, const char* const* argv);

// The bad-command report and usage text for program path `program`.
std::string BadCommandReport(const std::string& echo, int argumentCount,
                             const std::string& program);

// Fills the reference paths of settings.Platform (p-value paths only where -pdel/-pdup did
// not set them), in settings.referenceDir when set, else ./configfile, and returns the
// platform message ("" for an unknown platform number).
std::string ResolvePlatform(RunSettings& settings);

// For a platform number that selects no reference files, a line naming the platforms that
// exist; "" for a known platform.
std::string UnknownPlatformNote(const RunSettings& settings);

}  // namespace arraycnv

#endif
