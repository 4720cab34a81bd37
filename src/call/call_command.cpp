/*
 * Runs the call subcommand from its arguments to its exit status. Options are parsed into one
 * settings object and validated; the reference folder is then opened and its files are resolved
 * into the classic settings. Those settings supply the map path from which the GC choice is made,
 * so they must be built first. The results go into one request, which RunCall carries out.
 * Progress and errors go to standard error, while help and version text go to standard output.
 */
#include "call/call_command.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "app/options.h"
#include "app/reference_folder.h"
#include "app/refine_tables.h"
#include "call/call_run.h"
#include "call/call_settings.h"
#include "cli/run_log.h"
#include "reference_folder/gc_model.h"
#include "text_io/input_error.h"
#include "tool/option_values.h"
#include "tool/standard_streams.h"
#include "tool/tool_version.h"

namespace arraycnv {
namespace {

constexpr const char* kTool = "arraycnv call";

// "1-22" for consecutive labels, else the labels listed; then the sex chromosomes.
std::string ChromosomesText(const ReferenceManifest& manifest) {
    const std::vector<std::string>& labels = manifest.chromosomes;
    std::string text;
    // Three or more labels are shortened to first and last, so 1 to 22 prints as 1-22; one or two
    // are listed, as in 1,2.
    if (labels.size() > 2)
        text = labels.front() + "-" + labels.back();
    else
        for (const std::string& label : labels) text += (text.empty() ? "" : ",") + label;
    if (!manifest.sexChromosomes.empty()) text += "," + manifest.sexChromosomes;
    return text;
}

// The classic settings that name the folder's files, resolved as the classic entry does.
RunSettings FolderSettings(const ReferenceFolder& folder, const CallSettings& s,
                           const RunLog& log) {
    RunSettings classic;
    classic.REFERENCE = true;
    classic.referenceDir = folder.dir;
    classic.PLATFORM = true;
    classic.Platform = folder.manifest.platform;
    classic.REFINE = s.mode == "refine";
    ResolvePlatform(classic);
    // A non-empty text here is only a warning: the run goes on with the settings as they were
    // resolved.
    const std::string missing = ResolveRefinePValueTables(classic);
    if (!missing.empty()) log.warning(missing);
    return classic;
}

// Whether the run adjusts for GC, said on standard error either way.
bool ChooseGcAdjustment(const std::string& mapPath, const CallSettings& s, const RunLog& log) {
    const std::string model = GcModelPath(mapPath);
    // The model file is looked for before the option is read, so a reference without one gives
    // that as the reason even with --no-gc-adjust.
    if (!std::filesystem::exists(model)) {
        log.info("GC adjustment: off, the reference has no GC model (" + model + ")");
        return false;
    }
    if (s.noGcAdjust) {
        log.info("GC adjustment: off (--no-gc-adjust)");
        return false;
    }
    log.info("GC adjustment: on, with the GC model " + model + " (--no-gc-adjust to skip)");
    return true;
}

int Run(const CallSettings& s, const RunLog& log) {
    const ReferenceFolder folder = OpenReferenceFolder(s.referenceDir);
    log.info("reference " + folder.dir + ": " + std::to_string(folder.manifest.markers) +
             " markers on chromosomes " + ChromosomesText(folder.manifest));
    RunSettings classic = FolderSettings(folder, s, log);
    CallPlanRequest request;
    // The request holds pointers to these two locals, so both must stay alive until RunCall
    // returns.
    request.folder = &folder;
    request.classic = &classic;
    request.gcAdjust = ChooseGcAdjustment(classic.mapPath, s, log);
    log.info("caller: " +
             std::string(s.mode == "hmm" ? "the likelihood caller (--mode hmm)"
                         : s.mode == "refine"
                             ? "the detectors with boundary refinement (--mode refine)"
                             : "the detectors (--mode classic)") +
             (folder.manifest.sexChromosomes.empty()
                  ? ""
                  : "; sexes inferred from X, and " + folder.manifest.sexChromosomes +
                        " called by them"));
    return RunCall(s, request, log);
}

}  // namespace

int RunCallCommand(int argc, const char* const* argv) {
    ReportFileSizeLimitAsError();
    CallSettings settings;
    RunLog log(kTool, std::cerr);
    const OptionTable table = CallOptionTable(settings);
    try {
        table.parse(argc, argv, 1);
        // Answered before Validate, so that help and version work without the options a real run
        // needs.
        if (settings.help || settings.version) {
            std::cout << (settings.help ? table.help(CallUsageLine()) : VersionText("arraycnv"));
            return FinishStandardStreams(0, "Could not write to standard output");
        }
        Validate(settings);
    } catch (const UsageError& error) {
        log.error(std::string(error.what()) + " (arraycnv call --help lists the options)");
        return 1;
    }
    // Set only once the options are known to be good; usage errors above are logged at the log's
    // initial level.
    log.setLevel(settings.logLevel);
    // Starts as failure: an exception leaves Run without a status, and both handlers below then
    // keep 1.
    int status = 1;
    try {
        status = Run(settings, log);
    } catch (const InputError& error) {
        log.error(error.what());
    } catch (const std::exception& error) {
        log.error(std::string("the run stopped: ") + error.what());
    }
    return FinishStandardStreams(status, "Could not write to standard output");
}

}  // namespace arraycnv
