/*
 * Turns simulated copy-number-2 samples into p-value tables for call scores. SimulateNullSamples
 * spreads the samples over threads, and CallNullSamples runs each one through CallAtEveryMinLength
 * and files its best reported scores by caller and sample. PValueTable and PValueTails then work
 * on one caller's list, column by column. Scores travel as integers in millionths, with -1 for a
 * sample that reports nothing. Random streams and result slots both follow the sample index, so it
 * does not matter which thread takes a sample.
 */
#include "builder/pvalue_calibration.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "model/rng.h"
#include "pipeline/chromosome_visits.h"
#include "builder/pvalue_tail.h"

namespace arraycnv {

namespace {

// Highest reported stored score of column `column` of table, or `best` when higher.
int MaxReported(const Matrix<int>& table, int column, int best) {
    for (int r = 0; r < table.num_rows(); ++r) {
        const int v = table[r][column];
        // Scores under the reporting limit are passed over, so an incoming -1 survives when the
        // table has nothing to report.
        if (ReachesReportLimit(v)) best = std::max(best, v);
    }
    return best;
}

// A stored score (score x 10^6) as a score.
double ScoreOf(int v) { return v / 1e6; }

// The lowest stored score of p-value row i (PValueIndex).
int StoredRowScore(int i) { return (400 + i) * 10000; }

}  // namespace

std::vector<ReportedMaxima> CallAtEveryMinLength(const SampleReference& ref, Vector<float>& lrr,
                                                 Vector<float>& baf,
                                                 const std::vector<ChromosomeCaller>& callers) {
    // The arrays have no initial values of their own, so they are filled here. The -1 entries are
    // also what comes back when the visitor does not run, as for a sample that fails the quality
    // gate.
    ReportedMaxima none;
    none.deletion.fill(-1);
    none.duplication.fill(-1);
    std::vector<ReportedMaxima> maxima(callers.size(), none);
    // Every autosome, as a run without -chrid calls them; one of no marker reports nothing.
    NormaliseAndVisitChromosomes(ref, lrr, baf, 0,
                                 [&](int, const Vector<float>& chrLRR, const Vector<float>& chrBAF,
                                     const ChromosomeReference& chromosome) {
                                     if (chrLRR.dim() == 0) return;
                                     for (std::size_t k = 0; k < callers.size(); ++k) {
                                         for (int j = 0; j < kMinLengths; ++j) {
                                             const ChromosomeCalls calls = callers[k](
                                                 chrLRR, chrBAF, j + kFirstMinLength, chromosome);
                                             // The maximum so far goes in as the starting value,
                                             // so after the last chromosome the entry covers the
                                             // whole genome.
                                             maxima[k].deletion[j] = MaxReported(
                                                 calls.oneCopy, 2, maxima[k].deletion[j]);
                                             maxima[k].duplication[j] = MaxReported(
                                                 calls.duplication, 3, maxima[k].duplication[j]);
                                         }
                                     }
                                 });
    return maxima;
}

std::vector<ScoreTail> PValueTails(const std::vector<ReportedMaxima>& nulls, bool duplication) {
    std::vector<ScoreTail> tails;
    for (int j = 0; j < kMinLengths; ++j) {
        std::vector<double> best;
        for (const ReportedMaxima& m : nulls) {
            const int v = duplication ? m.duplication[j] : m.deletion[j];
            if (v >= 0) best.push_back(ScoreOf(v));
        }
        // Samples without a call are absent from best but still count in nulls.size(), which keeps
        // the tail's probabilities relative to the full set of samples.
        tails.push_back(FitScoreTail(std::move(best), static_cast<int>(nulls.size())));
    }
    // Pooling works across the columns, so it has to wait until the last one has been fitted.
    PoolScoreTailScale(tails);
    return tails;
}

Matrix<float> PValueTable(const std::vector<ReportedMaxima>& nulls, bool duplication) {
    const double samples = static_cast<double>(nulls.size());
    // reaching[j][i]: samples whose best call at minimum length j + 3 falls in p-value row i
    // or beyond.
    std::vector<std::vector<int>> reaching(kMinLengths, std::vector<int>(kPValueRows + 1, 0));
    for (int j = 0; j < kMinLengths; ++j) {
        for (const ReportedMaxima& m : nulls) {
            const int v = duplication ? m.duplication[j] : m.deletion[j];
            if (v >= 0) ++reaching[j][PValueIndex(v)];
        }
        // A running sum from the top turns counts per row into counts at or beyond a row: 2, 0, 1
        // becomes 3, 1, 1. The extra bin at kPValueRows has no table row but is included in the
        // sums.
        for (int i = kPValueRows - 1; i >= 0; --i) reaching[j][i] += reaching[j][i + 1];
    }
    const std::vector<ScoreTail> tails = PValueTails(nulls, duplication);
    Matrix<float> table(kPValueRows, kMinLengths, 0.0f);
    for (int j = 0; j < kMinLengths; ++j) {
        const ScoreTail& tail = tails[j];
        float previous = 1.0f;
        for (int i = 0; i < kPValueRows; ++i) {
            // Row 25 stands for a stored score of (400 + 25) * 10000 = 4250000, that is 4.25.
            const double rowScore = ScoreOf(StoredRowScore(i));
            // The tail is used only above its threshold; elsewhere the samples are counted. Adding
            // 1 above and below keeps the counted p over 0: with 100 samples, 4 reaching the row
            // give 5/101, about 0.0495, and none give 1/101.
            const double p = tail.fitted && rowScore > tail.threshold
                                 ? TailP(tail, rowScore)
                                 : (reaching[j][i] + 1.0) / (samples + 1.0);
            // Passing from counts to the fitted tail could make p rise, so a row is capped by the
            // one above it. This relies on the rows being filled in ascending order.
            previous = std::min(previous, static_cast<float>(p));
            table[i][j] = previous;
        }
    }
    return table;
}

void SimulateNullSamples(const MarkerMap& map, const NullGenotypes& nulls,
                         const CalibrationSettings& settings, ProgressBar& progress,
                         const RawNullSample& visit) {
    // Workers take sample numbers from this shared counter, so no sample is handed out twice, and
    // setting it to nullSamples makes them stop after their current one.
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&]() {
        std::vector<float> lrr, baf;
        for (int s = next++; s < settings.nullSamples; s = next++) {
            try {
                // Seeding by sample rather than by worker is what keeps the signals the same for
                // any thread count.
                Rng rng = Rng::ForStream(settings.seed, static_cast<std::uint64_t>(s));
                nulls.Simulate(map, s, settings.signal, rng, lrr, baf);
                // Runs outside any lock, so visit must cope with being called from several workers
                // at once.
                visit(s, lrr, baf);
                progress.advance();
            } catch (...) {
                // An exception leaving a thread's function would end the process, so the first one
                // is kept for the caller and later ones are dropped.
                std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
                next = settings.nullSamples;
            }
        }
    };
    // The calling thread counts as one of these, so the loop below starts from 1. The inner max
    // keeps the upper bound from falling below the lower one when there are no samples.
    const int threads = std::clamp(settings.threads, 1, std::max(settings.nullSamples, 1));
    std::vector<std::thread> workers;
    // Reserved before any thread runs: a failure here leaves nothing to join, and the vector need
    // not grow while workers are active.
    workers.reserve(static_cast<std::size_t>(threads));
    // A thread that cannot start (no memory for its stack, a process limit) stops the others;
    // they are joined before anything leaves here, so the error ends the build with a message.
    // Nothing that could throw again runs until then.
    int unstarted = 0;
    std::error_code startError;
    for (int t = 1; t < threads && unstarted == 0; ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error& error) {
            // The calling thread is number 1 in the message, so the worker started at t = 1 is
            // number 2.
            unstarted = t + 1;
            startError = error.code();
            next = settings.nullSamples;
        } catch (const std::bad_alloc&) {
            unstarted = t + 1;
            startError = std::make_error_code(std::errc::not_enough_memory);
            next = settings.nullSamples;
        }
    }
    if (unstarted == 0) work();
    // Destroying a thread that is still joinable would end the process. Joining also means failure
    // can be read below without the lock.
    for (std::thread& w : workers) w.join();
    if (unstarted != 0)
        throw std::runtime_error("could not start worker thread " + std::to_string(unstarted) +
                                 " of " + std::to_string(threads) + " (" + startError.message() +
                                 "); try fewer threads");
    if (failure) {
        try {
            // Rethrowing is the way to find out the stored type: running out of memory gets a
            // message naming the thread count, and other exceptions go on to the caller unchanged.
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            throw std::runtime_error("out of memory while calling the null samples on " +
                                     std::to_string(threads) +
                                     (threads == 1 ? " thread" : " threads; try fewer threads"));
        }
    }
}

std::vector<std::vector<ReportedMaxima>> CallNullSamples(
    const SampleReference& ref, const MarkerMap& map, const NullGenotypes& nulls,
    const CalibrationSettings& settings, const std::vector<ChromosomeCaller>& callers,
    ProgressBar& progress, const RawNullSample& rawSample) {
    // Sized in full up front, so workers write to separate elements and need no lock.
    std::vector<std::vector<ReportedMaxima>> maxima(
        callers.size(),
        std::vector<ReportedMaxima>(static_cast<std::size_t>(settings.nullSamples)));
    SimulateNullSamples(map, nulls, settings, progress,
                        [&](int s, const std::vector<float>& lrr, const std::vector<float>& baf) {
                            // The raw signals are shown first and then copied, because
                            // CallAtEveryMinLength normalises its arguments in place.
                            if (rawSample) rawSample(s, lrr, baf);
                            Vector<float> lrrSignal(map.size(), 0.0f), bafSignal(map.size(), 0.0f);
                            lrrSignal.copy(lrr.data());
                            bafSignal.copy(baf.data());
                            const std::vector<ReportedMaxima> sample = CallAtEveryMinLength(
                                ref, lrrSignal, bafSignal, callers);
                            for (std::size_t k = 0; k < callers.size(); ++k)
                                maxima[k][s] = sample[k];
                        });
    return maxima;
}

}  // namespace arraycnv
