#include <unistd.h>

#include <cmath>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "app/options.h"
#include "app/reference_folder.h"
#include "app/refine_tables.h"
#include "app/usage.h"
#include "call/call_command.h"
#include "mosaic/centromeres.h"
#include "text_io/input_error.h"
#include "store/intensity.h"
#include "text_io/text_fields.h"
#include "tool/standard_streams.h"
#include "tool/tool_version.h"

// Reads a QC limit given as text (empty: keep the default); false after a message when the
// text is not a number of at least 0.
static bool ReadQcLimit(const char* option, const std::string& text, double& limit) {
    if (text.empty()) return true;
    double value;
    if (arraycnv::ParseDouble(text, value) && std::isfinite(value) && value >= 0.0) {
        limit = value;
        return true;
    }
    std::cerr << option << " " << text << ": expected a number of at least 0" << std::endl;
    return false;
}

// Progress on a terminal is one line redrawn in place; a log keeps every message.
static bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// Follows the classic message when the reference of ./configfile is not there.
static std::string MissingReferenceHint() {
    return "No reference for this platform in ./configfile: build one with arraycnv-reference "
           "--out configfile (--map FILE for your array's marker map; arraycnv-reference "
           "--help), or name a reference folder with --reference DIR";
}

// The reference folder the run reads by its manifest, when there is one: --reference's, or
// ./configfile when a builder wrote it (with the note that says so in manifestNote); -chrid
// is read against its chromosomes. False after a message when it cannot be opened.
static bool OpenFolderOfRun(arraycnv::RunSettings& s,
                            std::optional<arraycnv::ReferenceFolder>& folder,
                            std::string& manifestNote) {
    using namespace arraycnv;
    if (s.REFERENCE && s.referenceDir.empty()) {
        std::cerr << "--reference needs a folder name" << std::endl;
        return false;
    }
    try {
        if (s.REFERENCE) {
            folder = OpenReferenceFolder(s.referenceDir);
        } else {
            ClassicFolderReading classic = ReadClassicFolderByManifest();
            folder = std::move(classic.folder);
            manifestNote = std::move(classic.note);
        }
        if (folder && s.CHRID) s.chrid = ChromosomeOfArgument(*folder, s.chridText);
    } catch (const InputError& error) {
        std::cerr << error.what() << std::endl;
        return false;
    }
    // The folder's files carry the names of the platform it was built for; ./configfile keeps
    // the classic choice of platform, as it may hold several.
    if (s.REFERENCE && !s.PLATFORM) {
        s.PLATFORM = true;
        s.Platform = folder->manifest.platform;
    }
    return true;
}

// The QC limits given, and the file names --qc and --sex need. False after a message when
// one is missing or a limit is not a number of at least 0.
static bool ReadQcAndSexOptions(const arraycnv::RunSettings& s, arraycnv::QcLimits& qcLimits) {
    if (!ReadQcLimit("--qc-max-lrr-sd", s.qcMaxLrrSd, qcLimits.maxLrrSd) ||
        !ReadQcLimit("--qc-max-baf-drift", s.qcMaxBafDrift, qcLimits.maxBafDrift) ||
        !ReadQcLimit("--qc-max-wf", s.qcMaxWf, qcLimits.maxWf))
        return false;
    if (s.QC && s.qcPath.empty()) {
        std::cerr << "--qc needs a file name" << std::endl;
        return false;
    }
    if (s.SEX && s.sexPath.empty()) {
        std::cerr << "--sex needs a file name" << std::endl;
        return false;
    }
    return true;
}

// False after a message when --mosaic has no file name or --mosaic-build names no build the
// mosaic caller knows.
static bool ReadMosaicOptions(const arraycnv::RunSettings& s) {
    if (s.MOSAIC && s.mosaicPath.empty()) {
        std::cerr << "--mosaic needs a file name" << std::endl;
        return false;
    }
    if (!s.mosaicBuild.empty() && !arraycnv::ParseGenomeBuild(s.mosaicBuild)) {
        std::cerr << "--mosaic-build " << s.mosaicBuild << ": expected GRCh37 or GRCh38"
                  << std::endl;
        return false;
    }
    return true;
}

// Settles -chrid (a folder's was checked against its chromosomes, X and Y among them; the
// classic caller takes -chrid 23 for a run that calls no chromosome) and says which
// chromosomes are called.
static void AnnounceChromosomes(arraycnv::RunSettings& s,
                                const std::optional<arraycnv::ReferenceFolder>& folder) {
    using namespace arraycnv;
    if (!s.CHRID || (!folder && (s.chrid > kClassicAutosomes + 1 || s.chrid < 1))) s.chrid = 0;
    if (s.chrid == 0)
        std::cerr << "\nCalling CNV on all chromosomes." << std::endl;
    else
        std::cerr << "\nCalling CNV on chromosomes "
                  << (folder ? LabelOfChromosome(*folder, s.chrid) : std::to_string(s.chrid)) << "."
                  << std::endl;
}

// What the run does beyond the classic caller's settings.
static arraycnv::RunExtras ExtrasOfRun(const arraycnv::RunSettings& s,
                                       const std::optional<arraycnv::ReferenceFolder>& folder,
                                       const arraycnv::QcLimits& qcLimits) {
    arraycnv::RunExtras extras;
    extras.threads = s.THREADS;
    extras.refine = s.REFINE;
    extras.useCache = !s.NO_CACHE;
    extras.cacheDir = s.cacheDir;
    extras.progressLine = StandardErrorIsTerminal();
    extras.hmm = s.HMM;
    extras.hmmCalibrationPath = s.hmmCalibrationPath;
    if (folder) {
        extras.referenceDir = folder->dir;
        extras.names = folder->names;
        extras.labels = folder->labels;
        extras.autosomes = folder->autosomes;
        extras.manifestMarkers = folder->manifest.markers;
        extras.sexChromosomes = !folder->manifest.sexChromosomes.empty();
    }
    extras.qcPath = s.qcPath;
    extras.qcLimits = qcLimits;
    extras.gcAdjust = s.GC_ADJUST;
    extras.tailPValues = s.TAIL_PVALUES;
    extras.sexPath = s.sexPath;
    extras.mosaicPath = s.mosaicPath;
    extras.mosaicBuild = s.mosaicBuild;
    return extras;
}

// Runs the driver and reports how the run ended; returns the exit status.
static int CallAndReport(arraycnv::RunSettings& s, const arraycnv::RunExtras& extras) {
    using namespace arraycnv;
    Intensity store;
    int status = 0;
    try {
        status = store.Single_Subject_CNVCalling(
            s.chrid, s.MIN_CNV_LENGTH, s.MAX_CNV_LENGTH, s.StartSubject, s.EndSubject, s.mapPath,
            s.genotypePath, s.pDelPath, s.pDupPath, s.listPath, s.outPath, extras);
    } catch (const InputError& error) {
        if (error.placement() == InputError::Placement::OwnLine) std::cerr << "\n";
        std::cerr << error.what() << std::endl;
        // An unknown platform leaves the reference paths empty, so the run ends at the first
        // file it cannot open: say why.
        const std::string platformNote = UnknownPlatformNote(s);
        if (!platformNote.empty()) std::cerr << platformNote << std::endl;
        if (!s.REFERENCE && !s.mapPath.empty() && ::access(s.mapPath.c_str(), F_OK) != 0)
            std::cerr << MissingReferenceHint() << std::endl;
        return 1;
    } catch (const std::exception& error) {
        // Anything else (memory exhausted, a fault inside a detector) still ends the run with
        // a message and status 1, after the samples already written, instead of an abort.
        std::cerr << "\nThe run stopped: " << error.what() << std::endl;
        return 1;
    }
    std::cerr << "\n\nCNV results saved to file: " << s.outPath << std::endl;
    if (store.samplesNotRead > 0) {
        std::cerr << store.samplesNotRead << (store.samplesNotRead == 1 ? " sample" : " samples")
                  << " could not be read; no quality line or calls were written for "
                  << (store.samplesNotRead == 1 ? "it." : "them.") << std::endl;
        status = 1;
    }
    return status;
}

static int RunTool(arraycnv::ParsedCommand parsed) {
    using namespace arraycnv;
    if (!parsed.ok) {
        std::cerr << parsed.badCommandReport << std::flush;
        return 1;
    }
    RunSettings& s = parsed.settings;
    if (s.THREADS < 1) {
        std::cerr << "--threads " << s.THREADS << ": the number of threads must be at least 1"
                  << std::endl;
        return 1;
    }
    std::optional<ReferenceFolder> folder;
    std::string manifestNote;
    if (!OpenFolderOfRun(s, folder, manifestNote)) return 1;
    QcLimits qcLimits;
    if (!ReadQcAndSexOptions(s, qcLimits) || !ReadMosaicOptions(s)) return 1;
    const std::string message = ResolvePlatform(s);
    if (!message.empty()) std::cerr << message << std::endl;
    if (!manifestNote.empty()) std::cerr << manifestNote << std::endl;
    const std::string refineWarning = ResolveRefinePValueTables(s);
    if (!refineWarning.empty()) std::cerr << refineWarning << std::endl;
    AnnounceChromosomes(s, folder);
    const RunExtras extras = ExtrasOfRun(s, folder, qcLimits);
    if (!s.SUBJECT_STA) s.StartSubject = 1;
    if (!s.SUBJECT_END) s.EndSubject = 1000000;
    return CallAndReport(s, extras);
}

int main(int argc, char** argv) {
    using namespace arraycnv;
    // A bare word the classic option table never selects opens the front door.
    if (argc > 1 && std::string(argv[1]) == "call") return RunCallCommand(argc - 1, argv + 1);
    ReportFileSizeLimitAsError();
    WarnOfSlowBuild("arraycnv");
    ParsedCommand parsed = ParseCommandLine(argc, argv);
    if (parsed.help || parsed.version) {
        std::cout << (parsed.help ? CallerUsage() : VersionText("arraycnv"));
        return FinishStandardStreams(0, "Could not write to standard output");
    }
    return FinishStandardStreams(RunTool(std::move(parsed)),
                                 "Could not write the quality lines to standard output");
}
