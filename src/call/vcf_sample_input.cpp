/*
 * Feeds the samples of a cohort file to a run in batches, each decoded by one readBatch() call.
 * The constructor fixes the batch size from the sample count and the markers per sample, next()
 * decodes the following range of samples and moves their signals out, and next_ holds the position
 * that skip() also advances. The match summary is logged once, after the first batch.
 */
#include "call/vcf_sample_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// The signals a run holds at once by default, every batch in memory together.
constexpr std::size_t kSignalBudget = std::size_t{1} << 30;

// Null when there is no sex check or its table is empty. The reader and the batch size both use
// this result, so the memory estimate counts the same extra markers that are read.
const SexChromosomeMarkers* ExtraMarkersOf(const SamplePlan& plan) {
    return plan.sexCheck != nullptr && plan.sexCheck->table.size() > 0 ? &plan.sexCheck->all
                                                                       : nullptr;
}

// Markers a sample's signals hold: the store's and the X and Y markers read beside them.
int MarkersOf(const SamplePlan& plan) {
    const SexChromosomeMarkers* extra = ExtraMarkersOf(plan);
    return plan.reference.store.markerTotal() + (extra != nullptr ? extra->size() : 0);
}

// Rounds down, so a match just under 90% is shown as 89% in the warning and not as 90%.
std::string Percent(long part, long whole) {
    return whole == 0 ? "0" : std::to_string(part * 100 / whole);
}

}  // namespace

int BatchSamplesOf(int requested, long samples, int markers, bool overlapped) {
    if (requested > 0) return requested;
    const int whole = SamplesPerBatch(kSignalBudget, markers);
    // A cohort that fits in one batch has no second batch beside it and may use the whole budget.
    // At 8 bytes per sample and marker, 1,000,000 markers allow 134 samples; 200 overlapped
    // samples are then read 67 at a time, as two batches share the budget.
    if (samples <= whole || !overlapped) return whole;
    return SamplesPerBatch(kSignalBudget / 2, markers);
}

std::vector<std::string> ReadSampleSubset(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw InputError("Sample subset " + path + " could not be opened: " + std::strerror(errno));
    std::vector<std::string> ids;
    for (std::string line; std::getline(in, line);) {
        // The carriage return is stripped as well, so that lists with Windows line ends give the
        // same IDs.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        ids.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
    }
    if (ids.empty()) throw InputError("Sample subset " + path + " names no sample");
    return ids;
}

// reader_ must be declared before batchSize_ in the class, because total() asks the reader for its
// samples while batchSize_ is being initialized.
VcfSampleInput::VcfSampleInput(const std::string& path, const SamplePlan& plan,
                               const VcfReadSettings& settings, int batchSamples, bool overlapped,
                               const RunLog& log)
    : reader_(path, plan.reference.store, settings, ExtraMarkersOf(plan)),
      log_(log),
      path_(path),
      batchSize_(BatchSamplesOf(batchSamples, total(), MarkersOf(plan), overlapped)) {
    // The batch size can exceed the cohort, hence the smaller of the two in the log.
    log_.info("input " + path + ": " + std::to_string(total()) + " samples, " +
              std::to_string(std::min<long>(batchSize_, total())) + " decoded per pass");
}

bool VcfSampleInput::next(std::vector<InputSample>& batch) {
    batch.clear();
    if (next_ >= total()) return false;
    const int count = static_cast<int>(std::min<long>(batchSize_, total() - next_));
    reader_.readBatch(static_cast<int>(next_), count, signals_);
    if (!said_) {
        said_ = true;
        const VcfMatchSummary& m = reader_.summary();
        const std::string text = std::to_string(m.matched) + " of the reference's " +
                                 std::to_string(m.storeMarkers) + " markers (" +
                                 Percent(m.matched, m.storeMarkers) + "%) found in " + path_ +
                                 ", from " + std::to_string(m.records) + " records";
        // Widened before multiplying, since ten times a marker count could overflow an int.
        if (static_cast<long long>(m.matched) * 10 < static_cast<long long>(m.storeMarkers) * 9)
            log_.warning(text +
                         "; the others are missing in every sample (--match position "
                         "where the names differ)");
        else
            log_.info(text);
    }
    for (int k = 0; k < count; ++k) {
        VcfSampleSignals& read = signals_[static_cast<std::size_t>(k)];
        InputSample sample;
        sample.id = read.id;
        sample.number = static_cast<int>(next_) + k + 1;
        sample.signals.id = read.id;
        // Moved, not copied, so that a batch's signals are not in memory twice; signals_ is filled
        // again by the next readBatch().
        sample.signals.lrr = std::move(read.lrr);
        sample.signals.baf = std::move(read.baf);
        sample.signals.x = std::move(read.extra);
        sample.signals.phase = std::move(read.phase);
        batch.push_back(std::move(sample));
    }
    next_ += count;
    return true;
}

}  // namespace arraycnv
