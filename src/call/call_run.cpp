#include "call/call_run.h"

#include <unistd.h>

#include <filesystem>
#include <future>
#include <memory>
#include <sstream>

#include "app/output_collisions.h"
#include "app/sample_reading.h"
#include "call/call_outputs.h"
#include "call/call_rows.h"
#include "call/ordered_work.h"
#include "call/sample_feed.h"
#include "call/sample_input.h"
#include "call/report_sample_input.h"
#include "call/sample_notes.h"
#include "call/vcf_sample_input.h"
#include "cli/run_log.h"
#include "convert/cohort_samples.h"
#include "convert/map_vcf.h"
#include "pipeline/sample_call.h"
#include "text_io/input_error.h"
#include "store/intensity.h"
#include "store/missing_lrr.h"
#include "tool/progress_bar.h"
#include "tool/quiet_standard_error.h"

namespace arraycnv {
namespace {

// One sample's work, waiting for its turn to be written.
struct CalledSample {
    std::string id;
    bool read = false;
    std::string lines;  // the caller's results lines
    std::string qcRow;
    std::string mosaicRows;  // with --mosaic: its mosaic-table rows
    std::vector<std::string> notes;
};

// True when no marker holds a usable LRR value: a sample the input lists without a signal.
bool HasNoLrr(const Vector<float>& lrr) {
    for (int i = 0; i < lrr.dim(); ++i)
        if (IsUsableLrr(lrr[i])) return false;
    return true;
}

// Reads the sample (from its file, unless its signals are there) and calls it, with the code of
// the classic loop.
CalledSample CallInput(const SamplePlan& plan, InputSample& sample) {
    CalledSample called;
    called.id = sample.id;
    std::ostringstream reading;
    if (!sample.path.empty()) {
        const SampleJob job{sample.number, SamplePair{sample.path, sample.id, 0}};
        called.read = ReadSample(plan, job, sample.signals, reading);
    } else {
        called.read = true;
    }
    // Every value missing (a failed array, a column of NaN) has nothing to call.
    if (called.read && HasNoLrr(sample.signals.lrr)) {
        called.read = false;
        reading << "\nno marker of the reference holds an LRR value";
    }
    std::string messages = reading.str();
    if (called.read) {
        SampleCallResult result = CallOneSample(plan, sample.signals);
        called.lines = std::move(result.rows);
        called.qcRow = std::move(result.qcRow);
        called.mosaicRows = std::move(result.mosaicRows);
        messages += result.messages;
    }
    // Called: its signals' memory serves the batch read next.
    sample.signals = SampleSignals{};
    called.notes = sample.warnings;
    for (std::string& note : SampleNotes(messages, called.read))
        called.notes.push_back(std::move(note));
    return called;
}

// What the run's settings make of its outputs: a resumed run must have the same.
std::string RunKey(const CallSettings& s) {
    std::string key = "reference=" + s.referenceDir + " samples=" + s.samplesPath +
                      " vcf=" + s.vcfPath + " report=" + s.reportPath + " mode=" + s.mode +
                      " gc=" + (s.noGcAdjust ? "off" : "auto") +
                      " min=" + std::to_string(s.minMarkers) + " lrr-tag=" + s.lrrTag +
                      " baf-tag=" + s.bafTag + " subset=" + s.sampleSubset + " match=" + s.match +
                      " qc=" + std::to_string(s.qcMaxLrrSd) + "," +
                      std::to_string(s.qcMaxBafDrift) + "," + std::to_string(s.qcMaxWf) +
                      " vcf-out=" + s.vcfOut + " mosaic=" + (s.mosaic ? s.mosaicBuild : "off");
    for (char& c : key)
        if (c == '\n' || c == '\t') c = ' ';
    return key;
}

RunExtras ExtrasOf(const CallSettings& s, const CallPlanRequest& request) {
    const ReferenceFolder& folder = *request.folder;
    RunExtras extras;
    extras.threads = s.threads;
    extras.refine = s.mode == "refine";
    extras.hmm = s.mode == "hmm";
    extras.hmmCalibrationPath = request.classic->hmmCalibrationPath;
    extras.useCache = !s.noCache;
    extras.cacheDir = s.cacheDir;
    extras.referenceDir = folder.dir;
    extras.names = folder.names;
    extras.labels = folder.labels;
    extras.autosomes = folder.autosomes;
    extras.manifestMarkers = folder.manifest.markers;
    extras.sexChromosomes = !folder.manifest.sexChromosomes.empty();
    extras.gcAdjust = request.gcAdjust;
    extras.qcLimits = QcLimits{s.qcMaxLrrSd, s.qcMaxBafDrift, s.qcMaxWf};
    // The run's loading plans the mosaic caller for it and keeps it off the reference's files;
    // this front end writes the table itself.
    if (s.mosaic) {
        extras.mosaicPath = CallOutputPathsOf(s.prefix, s.vcfOut, true).mosaic;
        extras.mosaicBuild = s.mosaicBuild;
    }
    return extras;
}

// The counts a run ends with.
struct RunTally {
    long called = 0, skipped = 0, passed = 0, calls = 0;
};

// Writes one finished sample to the outputs and says what there is to say about it.
void Emit(CalledSample& sample, CallOutputs& outputs, RunTally& tally, const RunLog& log) {
    std::string rows;
    if (sample.read) {
        const std::string verdict = QcVerdictOf(sample.qcRow);
        AppendCallsRows(rows, sample.lines, verdict, "the calls of sample " + sample.id);
        ++tally.called;
        tally.passed += verdict == "pass";
        tally.calls += static_cast<long>(
            std::count(sample.lines.begin(), sample.lines.end(), '\n'));
        for (const std::string& note : sample.notes)
            log.warning("sample " + sample.id + ": " + note);
    } else {
        ++tally.skipped;
        const std::string reason = sample.notes.empty() ? "it could not be read"
                                                        : sample.notes.back();
        log.warning("sample " + sample.id + " skipped: " + reason);
    }
    outputs.addSample(sample.id, rows, sample.qcRow, sample.lines, sample.mosaicRows);
}

// Calls every sample of input not yet in outputs; the reference is loaded.
RunTally CallSamples(const SamplePlan& plan, SampleInput& input, CallOutputs& outputs, int threads,
                     const RunLog& log) {
    const long done = outputs.samplesDone();
    if (done > 0) log.info("resuming after " + std::to_string(done) + " whole samples");
    input.skip(done);
    const long total = input.total();
    ProgressBar progress("samples", total < 0 ? -1 : total - done,
                         log.shows(LogLevel::kInfo) && ::isatty(STDERR_FILENO) == 1);
    RunTally tally;
    const auto emit = [&](std::size_t, CalledSample& sample) {
        Emit(sample, outputs, tally, log);
        progress.advance();
    };
    if (threads > 1 && total >= 0) {
        // The batches are read beside the calling (one pass over a VCF per batch), and the
        // workers go from one batch into the next without waiting.
        SampleFeed feed(input);
        RunInOrder<CalledSample>(
            static_cast<std::size_t>(total - done), threads,
            [&](std::size_t i) {
                InputSample sample = feed.take(i);
                return CallInput(plan, sample);
            },
            emit);
    } else {
        // One thread, or a stream of unknown length: each batch is read while the one before
        // is called, on a thread of its own when there are several.
        std::vector<InputSample> batch, ahead;
        bool more = input.next(batch);
        while (more) {
            std::future<bool> reading = std::async(
                threads > 1 ? std::launch::async : std::launch::deferred,
                [&input, &ahead] { return input.next(ahead); });
            RunInOrder<CalledSample>(
                batch.size(), threads, [&](std::size_t i) { return CallInput(plan, batch[i]); },
                emit);
            more = reading.get();
            batch.swap(ahead);
        }
    }
    progress.finish();
    return tally;
}

// The cohort VCF of every sample's calls, one column per sample of the QC table (which says
// who passed, and each sample's sex), contigs named as the reference labels its chromosomes.
void WriteRunVcf(const CallOutputs& outputs, const CallPlanRequest& request) {
    std::vector<ResultRow> rows;
    const std::string lines = outputs.resultLines();
    long number = 0;
    for (std::size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
        rows.push_back(ParseResultLine(std::string_view(lines).substr(at, end - at),
                                       outputs.qcWorkPath(), ++number));
    const Cohort cohort = ReadCohort(outputs.qcWorkPath());
    const std::vector<std::string>& labels = request.folder->manifest.chromosomes;
    const std::string prefix = !labels.empty() && labels.front().rfind("chr", 0) == 0 ? "chr" : "";
    const QuietStandardError mapReading;  // the map reader's own report
    WriteCallsVcfOfMap(rows, request.classic->mapPath, prefix, outputs.vcfWritePath(),
                       CohortVcfSettings{&cohort}, "");
}

// The input of a run whose reference is loaded: a sample list read already, or a file read
// by the plan's store.
std::unique_ptr<SampleInput> OpenInput(const CallSettings& s, std::unique_ptr<SampleInput>& list,
                                       const SamplePlan& plan, const RunLog& log) {
    if (list) return std::move(list);
    if (!s.reportPath.empty()) {
        auto report = std::make_unique<ReportSampleInput>(s.reportPath, plan, s.threads);
        log.info("input " + report->name() + ": read sample by sample");
        return report;
    }
    VcfReadSettings reading;
    reading.lrrTag = s.lrrTag;
    reading.bafTag = s.bafTag;
    reading.match = s.match == "position" ? MarkerMatch::kPosition : MarkerMatch::kName;
    // Decompressing a pass is most of its time: the first pass, read in order, gives it to a
    // few threads of htslib's; the later ones are read by several threads side by side, each
    // decompressing its own chunks, so that a pass takes less time than calling a batch.
    reading.decompressionThreads = s.threads > 1 ? std::min(s.threads - 1, 4) : 0;
    reading.passThreads = std::min(s.threads, 8);
    // The mosaic caller reads the phase of phased genotypes; nothing else needs GT.
    reading.readPhase = s.mosaic;
    if (!s.sampleSubset.empty()) reading.sampleSubset = ReadSampleSubset(s.sampleSubset);
    return std::make_unique<VcfSampleInput>(s.vcfPath, plan, reading, s.batchSamples, s.threads > 1,
                                            log);
}

// Refuses outputs that are inputs: the input file and, for a sample list, its samples' files.
void RefuseOutputsOverInputs(const CallSettings& s, const CallOutputPaths& paths,
                             const SampleListInput* list) {
    std::vector<RoleFile> inputs = {{"sample list (--samples)", s.samplesPath},
                                    {"cohort VCF (--vcf)", s.vcfPath},
                                    {"Final Report (--report)", s.reportPath},
                                    {"sample subset (--sample-subset)", s.sampleSubset}};
    if (list)
        for (const SamplePair& pair : list->list().pairs)
            inputs.push_back({"intensity file of sample " + pair.id, pair.path});
    RefuseOutputCollisions({{"calls table", paths.calls},
                            {"QC table", paths.qc},
                            {"pass list", paths.pass},
                            {"results file", paths.results},
                            {"cohort VCF (--vcf-out)", paths.vcf},
                            {"mosaic table", paths.mosaic}},
                           inputs);
}

}  // namespace

int RunCall(const CallSettings& s, const CallPlanRequest& request, const RunLog& log) {
    // A sample list is read before the reference, so that its faults cost no loading.
    std::unique_ptr<SampleInput> list;
    SampleListInput* samples = nullptr;
    if (!s.samplesPath.empty()) {
        auto read = std::make_unique<SampleListInput>(s.samplesPath);
        for (const std::string& warning : read->list().warnings) log.warning(warning);
        log.info("input " + s.samplesPath + ": " + std::to_string(read->total()) + " samples");
        samples = read.get();
        list = std::move(read);
    }
    const CallOutputPaths paths = CallOutputPathsOf(s.prefix, s.vcfOut, s.mosaic);
    RefuseExistingOutputs(paths, s.force, s.resume);
    RefuseOutputsOverInputs(s, paths, samples);
    // Known before any sample is called, not when the VCF is written after the last.
    const std::filesystem::path vcfFolder = std::filesystem::path(s.vcfOut).parent_path();
    if (!s.vcfOut.empty() && !vcfFolder.empty() && !std::filesystem::is_directory(vcfFolder))
        throw InputError("--vcf-out " + s.vcfOut + ": its folder " + vcfFolder.string() +
                         " does not exist");

    RunExtras extras = ExtrasOf(s, request);
    std::optional<RunTally> tally;
    std::optional<StepTimer> loadingTime;
    loadingTime.emplace(log, "loading the reference");
    std::optional<QuietStandardError> loading;
    loading.emplace();  // the loaders' own progress texts
    extras.sampleLoop = [&](const SamplePlan& plan) {
        loading.reset();
        loadingTime.reset();
        const StepTimer callingTime(log, "calling the samples");
        const std::unique_ptr<SampleInput> input = OpenInput(s, list, plan, log);
        CallOutputs outputs(paths, RunKey(s), s.force, s.resume);
        if (outputs.alreadyWhole()) {
            log.info("the stopped run had called every sample; its outputs are named now");
            tally.emplace();
            return 0;
        }
        tally = CallSamples(plan, *input, outputs, s.threads, log);
        if (!paths.vcf.empty()) WriteRunVcf(outputs, request);
        outputs.finish();
        return static_cast<int>(tally->skipped);
    };
    const RunSettings& c = *request.classic;
    Intensity store;
    store.Single_Subject_CNVCalling(0, s.minMarkers, 20, 1, 1000000, c.mapPath, c.genotypePath,
                                    c.pDelPath, c.pDupPath, "", "", extras);
    loading.reset();
    if (!tally) throw InputError("the run ended before its samples were called");
    log.info(std::to_string(tally->called) + " samples called, " + std::to_string(tally->passed) +
             " pass QC, " + std::to_string(tally->calls) + " calls; " +
             std::to_string(tally->skipped) + " skipped. Written: " + paths.calls + ", " +
             paths.qc + ", " + paths.pass + ", " + paths.results +
             (paths.mosaic.empty() ? "" : ", " + paths.mosaic) +
             (paths.vcf.empty() ? "" : ", " + paths.vcf));
    return tally->called == 0 && tally->skipped > 0 ? 1 : 0;
}

}  // namespace arraycnv
