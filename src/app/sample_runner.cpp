#include "app/sample_runner.h"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/sample_progress.h"
#include "app/sample_reading.h"
#include "app/captured_streams.h"
#include "text_io/append_file.h"

namespace arraycnv {
namespace {

double SecondsSince(std::time_t start) { return std::difftime(std::time(nullptr), start); }

// One sample's buffered output, waiting for its turn to be written.
struct SampleReport {
    std::vector<StreamPiece> messages;  // standard error and output, interleaved
    std::string lines;
    std::string qcRow;
    std::string mosaicRows;
    bool read = false;
};

// Reads and calls one sample, writing its messages to err and its quality line to out as a
// run writes them, and keeping its rows and QC row in report. signals is the caller's scratch.
void RunOneSample(const RunPlan& plan, const SampleJob& job, SampleSignals& signals,
                  std::ostream& err, std::ostream& out, SampleReport& report) {
    const std::time_t start = std::time(nullptr);
    report.read = ReadSample(plan.sample, job, signals, err);
    if (!report.read) return;
    SampleCallResult result = CallOneSample(plan.sample, signals);
    const std::string_view messages = result.messages;
    err << messages.substr(0, result.qualityLineAt) << std::flush;
    out << result.qualityLine << std::flush;
    err << messages.substr(result.qualityLineAt) << "...Done. Time: " << SecondsSince(start);
    report.lines = std::move(result.rows);
    report.qcRow = std::move(result.qcRow);
    report.mosaicRows = std::move(result.mosaicRows);
}

// Runs one sample with its messages captured, for a worker or the progress line.
SampleReport RunCapturedSample(const RunPlan& plan, const SampleJob& job, SampleSignals& signals) {
    SampleReport report;
    CapturedStreams streams;
    RunOneSample(plan, job, signals, streams.err(), streams.out(), report);
    report.messages = streams.take();
    return report;
}

// Appends a sample's QC row and mosaic rows to their tables, when the run writes them.
void AppendTableRows(const RunPlan& plan, const SampleReport& report) {
    if (!plan.qcPath.empty() && !report.qcRow.empty()) AppendToFile(plan.qcPath, report.qcRow);
    if (!plan.mosaicPath.empty() && !report.mosaicRows.empty())
        AppendToFile(plan.mosaicPath, report.mosaicRows);
}

// Writes a finished report in place of a single-threaded run's direct output, or shows it
// on the progress line.
void Emit(const SampleReport& report, const RunPlan& plan, const std::string& outPath,
          SampleProgress* progress) {
    if (progress == nullptr) WritePieces(report.messages, std::cerr, std::cout);
    AppendToFile(outPath, report.lines);
    AppendTableRows(plan, report);
    if (progress != nullptr) progress->sampleDone(report.messages, report.read);
}

// Runs the jobs one after another, writing as it goes (after each sample, with progress).
int RunInThisThread(const RunPlan& plan, const std::vector<SampleJob>& jobs,
                    const std::string& outPath, SampleProgress* progress) {
    int notRead = 0;
    SampleSignals signals;
    for (const SampleJob& job : jobs) {
        SampleReport report;
        if (progress == nullptr) {
            RunOneSample(plan, job, signals, std::cerr, std::cout, report);
            AppendToFile(outPath, report.lines);
            AppendTableRows(plan, report);
        } else {
            report = RunCapturedSample(plan, job, signals);
            Emit(report, plan, outPath, progress);
        }
        if (!report.read) ++notRead;
    }
    return notRead;
}

// Workers take jobs in order; the calling thread writes finished reports in job order. A
// worker waits while the report window is full, so memory stays bounded per worker. A job
// that throws ends the run after every earlier sample has been written, as it would alone.
class ParallelRun {
public:
    ParallelRun(const RunPlan& plan, const std::vector<SampleJob>& jobs, std::size_t workers)
        : plan_(plan), jobs_(jobs), window_(workers * 2), end_(jobs.size()) {}

    // Takes jobs until none is left, keeping each finished report for writeInOrder.
    void work() {
        SampleSignals signals;
        for (;;) {
            std::size_t index;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(
                    lock, [&] { return nextJob_ >= end_ || nextJob_ < nextToWrite_ + window_; });
                if (nextJob_ >= end_) return;
                index = nextJob_++;
            }
            SampleReport report;
            try {
                report = RunCapturedSample(plan_, jobs_[index], signals);
            } catch (...) {
                fail(index, std::current_exception());
                return;
            }
            std::lock_guard lock(mutex_);
            finished_.emplace(index, std::move(report));
            changed_.notify_all();
        }
    }

    // Writes the reports in job order as they finish; returns the samples not read. An error
    // while writing stops the workers.
    int writeInOrder(const std::string& outPath, SampleProgress* progress) {
        int notRead = 0;
        try {
            for (;;) {
                SampleReport report;
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [&] {
                        return nextToWrite_ >= end_ || finished_.count(nextToWrite_);
                    });
                    if (nextToWrite_ >= end_) break;
                    auto it = finished_.find(nextToWrite_);
                    report = std::move(it->second);
                    finished_.erase(it);
                }
                Emit(report, plan_, outPath, progress);
                if (!report.read) ++notRead;
                std::lock_guard lock(mutex_);
                ++nextToWrite_;
                changed_.notify_all();
            }
        } catch (...) {
            fail(0, std::current_exception());
        }
        return notRead;
    }

    // After the workers are joined: rethrows the first failure.
    void rethrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    // Lowers the end of the run to job `index` when it is the earliest failure yet.
    void fail(std::size_t index, std::exception_ptr error) {
        std::lock_guard lock(mutex_);
        if (index < end_) {
            end_ = index;
            failure_ = std::move(error);
        }
        changed_.notify_all();
    }

    const RunPlan& plan_;
    const std::vector<SampleJob>& jobs_;
    const std::size_t window_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::size_t, SampleReport> finished_;
    std::size_t nextJob_ = 0, nextToWrite_ = 0;
    std::size_t end_;  // lowered to the first job that failed
    std::exception_ptr failure_;
};

}  // namespace

int RunSamples(const RunPlan& plan, const std::vector<SampleJob>& jobs, int threads,
               const std::string& outPath, bool progressLine) {
    std::optional<SampleProgress> shown;
    if (progressLine) shown.emplace(static_cast<int>(jobs.size()), std::cerr, std::cout);
    SampleProgress* const progress = shown ? &*shown : nullptr;
    if (threads <= 1 || jobs.size() <= 1) return RunInThisThread(plan, jobs, outPath, progress);

    // More workers than samples would only wait.
    const std::size_t wanted = std::min(static_cast<std::size_t>(threads), jobs.size());
    ParallelRun run(plan, jobs, wanted);
    // When the system refuses a thread, the workers already started carry the run (a thread
    // left unjoined would abort the process); without any, this thread runs every sample.
    std::vector<std::thread> workers;
    workers.reserve(wanted);
    try {
        while (workers.size() < wanted) workers.emplace_back([&run] { run.work(); });
    } catch (const std::system_error&) {
        if (workers.empty()) return RunInThisThread(plan, jobs, outPath, progress);
    }
    const int notRead = run.writeInOrder(outPath, progress);
    for (std::thread& worker : workers) worker.join();
    run.rethrowFailure();
    return notRead;
}

}  // namespace arraycnv
