#include "app/sample_runner.h"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "app/captured_streams.h"
#include "app/qc_table.h"
#include "app/sample_progress.h"
#include "hmm/hmm_rows.h"
#include "hmm/likelihood_caller.h"
#include "mosaic/loss_of_y.h"
#include "mosaic/mosaic_table.h"
#include "store/append_file.h"
#include "store/chromosome_number.h"
#include "store/input_error.h"
#include "store/intensity_reader.h"

namespace arraycnv {
namespace {

double SecondsSince(std::time_t start) { return std::difftime(std::time(nullptr), start); }

// A sample file that holds fewer than 90% of the map's markers.
bool IsLowCoverage(long found, long mapMarkers) { return found * 10 < mapMarkers * 9; }

// One sample's buffered output, waiting for its turn to be written.
struct SampleReport {
    std::vector<StreamPiece> messages;  // standard error and output, interleaved
    std::string lines;
    std::string qcRow;
    std::string mosaicRows;
    bool read = false;
};

void AppendQcRow(const RunPlan& plan, const std::string& row) {
    if (!plan.qcPath.empty() && !row.empty()) AppendToFile(plan.qcPath, row);
}

void AppendMosaicTableRows(const RunPlan& plan, const std::string& rows) {
    if (plan.mosaic && !rows.empty()) AppendToFile(plan.mosaic->path, rows);
}

// The sample's mosaic events (those of plan.chrid only when set) as table rows: the
// autosomes', then, for a man of a run that calls X and Y, a loss of Y from x.
std::string MosaicRows(const RunPlan& plan, const std::string& id, const Vector<float>& lrr,
                       const Vector<float>& baf, const ExtraSignals& x, char sex) {
    const MosaicPlan& mosaic = *plan.mosaic;
    const int chrid = plan.chrid;
    std::vector<MosaicEvent> events;
    if (!IsSexChromosome(chrid))
        events = CallMosaicEvents(mosaic.markers, lrr.data(), baf.data(), mosaic.settings);
    if (chrid != 0 && !IsSexChromosome(chrid)) {
        const std::string& label = plan.reference.store.chrLabel[chrid];
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [&](const MosaicEvent& e) { return e.chr != label; }),
                     events.end());
    }
    const bool callsY = chrid == 0 || chrid == kChromosomeY;
    if (plan.sexChromosomes && plan.sexCheck && sex == 'M' && callsY) {
        const SexCheckPlan& sexes = *plan.sexCheck;
        if (const auto lossOfY = CallLossOfY(sexes.all, sexes.pseudoautosomal, x.lrr, mosaic.settings))
            events.push_back(*lossOfY);
    }
    std::string rows;
    AppendMosaicRows(rows, id, events);
    return rows;
}

// Writes a finished report in place of a single-threaded run's direct output, or shows it
// on the progress line.
void Emit(const SampleReport& report, const RunPlan& plan, const std::string& outPath,
          SampleProgress* progress) {
    if (progress == nullptr) WritePieces(report.messages, std::cerr, std::cout);
    AppendToFile(outPath, report.lines);
    AppendQcRow(plan, report.qcRow);
    AppendMosaicTableRows(plan, report.mosaicRows);
    if (progress != nullptr) progress->sampleDone(report.messages, report.read);
}

// Runs the jobs one after another, writing as it goes (after each sample, with progress).
int RunInThisThread(const RunPlan& plan, const std::vector<SampleJob>& jobs,
                    const std::string& outPath, SampleProgress* progress) {
    int notRead = 0;
    Vector<float> lrr, baf;
    for (const SampleJob& job : jobs) {
        SampleReport report;
        if (progress == nullptr) {
            report.read = RunOneSample(plan, job, lrr, baf, std::cerr, std::cout, report.lines,
                                       &report.qcRow, &report.mosaicRows);
            AppendToFile(outPath, report.lines);
            AppendQcRow(plan, report.qcRow);
            AppendMosaicTableRows(plan, report.mosaicRows);
        } else {
            CapturedStreams streams;
            report.read = RunOneSample(plan, job, lrr, baf, streams.err(), streams.out(),
                                       report.lines, &report.qcRow, &report.mosaicRows);
            report.messages = streams.take();
            Emit(report, plan, outPath, progress);
        }
        if (!report.read) ++notRead;
    }
    return notRead;
}

}  // namespace

void WriteQualityLine(std::ostream& out, const std::string& id, const Vector<float>& quality) {
    out << id << '\t' << quality[0] << '\t' << quality[1] << std::endl;
}

bool RunOneSample(const RunPlan& plan, const SampleJob& job, Vector<float>& lrr,
                  Vector<float>& baf, std::ostream& err, std::ostream& out, std::string& lines,
                  std::string* qcRow, std::string* mosaicRows) {
    const std::time_t start = std::time(nullptr);
    err << "\nReading File:... " << job.number << " ... " << job.pair.path << std::flush;
    const Intensity& store = plan.reference.store;
    const int mapMarkers = store.markerTotal();
    IntensityFileRead read;
    ExtraSignals x;
    try {
        read = plan.sexCheck && plan.sexCheck->table.size() > 0
                   ? ReadIntensityFileWithExtraMarkers(store, job.pair.path, lrr, baf,
                                                       plan.sexCheck->table, x)
                   : store.ReadIntensityFile(job.pair.path, lrr, baf);
        if (!read.opened) {
            err << IntensityFileNotOpened(job.pair.path, read.openError) << std::endl;
            return false;
        }
    } catch (const InputError& error) {
        // A bad sample file costs only that sample: the run goes on with the next pair.
        err << "\n" << error.what() << std::endl;
        return false;
    }
    // A file of no map marker (empty, compressed, of another array) would be called as a
    // sample with every value missing: it is not read.
    if (read.markersFound == 0) {
        err << "\nIntensity file " << job.pair.path << ": 0 of " << mapMarkers
            << " map markers found; the sample is not read" << std::endl;
        return false;
    }
    err << "...Done.  ";
    if (IsLowCoverage(read.markersFound, mapMarkers))
        err << "\nIntensity file " << job.pair.path << ": " << read.markersFound << " of "
            << mapMarkers << " map markers found (fewer than 90%); the others are missing";
    // Against the autosomes' LRR as read, before any adjustment.
    std::optional<SampleSex> sex;
    if (plan.sexCheck) {
        sex = CheckSampleSex(*plan.sexCheck, job.pair.id, x, lrr);
        if (sex->check == "contradicts")
            err << "\nSex check: sample " << job.pair.id << " is given as " << sex->sex
                << ", its chromosome X signal says " << sex->figures->sex;
    }
    err << "\nNormalizing:... " << std::flush;
    std::optional<QcRow> qc;
    if (plan.qcMarkers && qcRow) {
        qc.emplace();
        qc->sample = job.pair.id;
        qc->read = MeasureWaviness(lrr, *plan.qcMarkers);
        if (sex) {
            qc->sex = sex->sex;
            qc->sexCheck = sex->check;
            if (sex->figures) {
                qc->xHetShare = sex->figures->hetShare;
                qc->xLrrShift = sex->figures->lrrShift;
            }
        }
    }
    if (plan.gcAdjust) {
        AdjustLrrForGc(lrr, *plan.gcAdjust);
        if (qc) qc->adjusted = MeasureWaviness(lrr, *plan.qcMarkers);
    }
    if (qc) qc->signal = MeasureSignalFigures(lrr, baf, *plan.qcMarkers);
    const std::size_t linesBefore = lines.size();
    // The likelihood and mosaic callers read the signals as read (GC-adjusted with
    // --gc-adjust); normalisation rewrites them.
    const bool likelihoods = plan.hmm || plan.sexChromosomes || (plan.mosaic && mosaicRows);
    const Vector<float> rawLRR = likelihoods ? lrr : Vector<float>();
    const Vector<float> rawBAF = likelihoods ? baf : Vector<float>();
    const SampleOutcome outcome = CallSample(plan.reference, lrr, baf, plan.minLength, plan.chrid,
                                             plan.refine || plan.hmm != nullptr);
    WriteQualityLine(out, job.pair.id, outcome.quality);
    err << "\nCalling CNV:... " << outcome.progress;
    if (outcome.called && plan.hmm) {
        const std::vector<HmmCall> calls = CallSampleLikelihood(
            *plan.hmm->reference, rawLRR.data(), rawBAF.data(), plan.chrid, plan.minLength,
            ReportedSpans(outcome.calls), plan.hmm->calibration);
        AppendHmmResultLines(lines, calls, job.pair.id, store);
    } else if (outcome.called) {
        for (int c = 1; c <= store.autosomes; ++c) {
            if (plan.chrid != 0 && plan.chrid != c) continue;
            AppendResultLines(lines, outcome.calls[c], job.pair.id, store.chrLabel[c],
                              ChromosomeMarkers{store.markerName[c], store.markerPosition[c]},
                              plan.pDelColumn, plan.pDupColumn, plan.tails);
        }
    }
    if (outcome.called && plan.sexChromosomes) {
        const SexChromosomeCalling& calling = *plan.sexChromosomes;
        const int chr = IsSexChromosome(plan.chrid) ? plan.chrid : 0;
        if (plan.chrid == 0 || chr != 0) {
            // The noise of all autosomes, whichever of them -chrid calls.
            const SampleNoise noise =
                MeasureSampleNoise(calling.autosomes, rawLRR.data(), rawBAF.data(), 0);
            const char callingSex = sex ? sex->callingSex() : 'U';
            if (callingSex == 'U')
                err << "\nSex chromosomes: not called, the sample's sex is unknown";
            AppendSexChromosomeLines(lines,
                                     calling,
                                     calling.caller.call(x, noise, callingSex, chr,
                                                         plan.minLength, calling.calibration),
                                     job.pair.id);
        }
    }
    if (outcome.called && plan.mosaic && mosaicRows)
        *mosaicRows =
            MosaicRows(plan, job.pair.id, rawLRR, rawBAF, x, sex ? sex->callingSex() : 'U');
    err << "...Done. Time: " << SecondsSince(start);
    if (qc) {
        qc->quality = outcome.quality;
        qc->called = outcome.called;
        qc->calls = static_cast<int>(
            std::count(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(), '\n'));
        *qcRow = QcLine(*qc, plan.qcLimits);
    }
    return true;
}

int RunSamples(const RunPlan& plan, const std::vector<SampleJob>& jobs, int threads,
               const std::string& outPath, bool progressLine) {
    std::optional<SampleProgress> shown;
    if (progressLine) shown.emplace(static_cast<int>(jobs.size()), std::cerr, std::cout);
    SampleProgress* const progress = shown ? &*shown : nullptr;
    if (threads <= 1 || jobs.size() <= 1) return RunInThisThread(plan, jobs, outPath, progress);
    int notRead = 0;

    // Workers take jobs in order; the calling thread writes finished reports in job order. A
    // worker waits while the report window is full, so memory stays bounded per worker. A job
    // that throws ends the run after every earlier sample has been written, as it would alone.
    // More workers than samples would only wait.
    const std::size_t wanted = std::min(static_cast<std::size_t>(threads), jobs.size());
    const std::size_t window = wanted * 2;
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::size_t, SampleReport> finished;
    std::size_t nextJob = 0, nextToWrite = 0;
    std::size_t end = jobs.size();  // lowered to the first job that failed
    std::exception_ptr failure;

    auto work = [&]() {
        Vector<float> lrr, baf;
        for (;;) {
            std::size_t index;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return nextJob >= end || nextJob < nextToWrite + window; });
                if (nextJob >= end) return;
                index = nextJob++;
            }
            SampleReport report;
            try {
                CapturedStreams streams;
                report.read = RunOneSample(plan, jobs[index], lrr, baf, streams.err(),
                                           streams.out(), report.lines, &report.qcRow,
                                           &report.mosaicRows);
                report.messages = streams.take();
            } catch (...) {
                std::lock_guard lock(mutex);
                if (index < end) {
                    end = index;
                    failure = std::current_exception();
                }
                changed.notify_all();
                return;
            }
            std::lock_guard lock(mutex);
            finished.emplace(index, std::move(report));
            changed.notify_all();
        }
    };

    // When the system refuses a thread, the workers already started carry the run (a thread
    // left unjoined would abort the process); without any, this thread runs every sample.
    std::vector<std::thread> workers;
    workers.reserve(wanted);
    try {
        while (workers.size() < wanted) workers.emplace_back(work);
    } catch (const std::system_error&) {
        if (workers.empty()) return RunInThisThread(plan, jobs, outPath, progress);
    }
    try {
        for (;;) {
            SampleReport report;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return nextToWrite >= end || finished.count(nextToWrite); });
                if (nextToWrite >= end) break;
                auto it = finished.find(nextToWrite);
                report = std::move(it->second);
                finished.erase(it);
            }
            Emit(report, plan, outPath, progress);
            if (!report.read) ++notRead;
            std::lock_guard lock(mutex);
            ++nextToWrite;
            changed.notify_all();
        }
    } catch (...) {
        std::lock_guard lock(mutex);
        end = 0;
        failure = std::current_exception();
        changed.notify_all();
    }
    for (std::thread& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
    return notRead;
}

}  // namespace arraycnv
