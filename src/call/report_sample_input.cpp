/*
 * Turns a stream of report records into per-sample signals, building one sample at a time. next()
 * pulls records; a change of sample ID closes the sample in current_ through finishCurrent() and
 * opens another through start(), and the record that revealed the change then goes to the new
 * sample. A sample begun in one next() call therefore stays in current_ and is completed in a
 * later one.
 */
#include "call/report_sample_input.h"

#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// A sample's signals that name fewer than 90% of the map's markers.
bool IsLowCoverage(long found, long mapMarkers) { return found * 10 < mapMarkers * 9; }

}  // namespace

ReportSampleInput::ReportSampleInput(const std::string& path, const SamplePlan& plan, int batchSize)
    : records_(path), plan_(plan), batchSize_(static_cast<std::size_t>(std::max(1, batchSize))) {}

void ReportSampleInput::start(std::string_view id) {
    if (id.empty()) records_.fail("empty \"Sample ID\"");
    // IDs stay in seen_ after their sample is closed, so blocks in the order A, B, A fail at the
    // second A.
    if (!seen_.insert(std::string(id)).second)
        records_.fail("sample " + std::string(id) +
                      " again after another sample's lines: its lines are not in one block "
                      "(convert the report with arraycnv-convert report, then call --samples)");
    current_.emplace();
    InputSample& sample = current_->sample;
    sample.id = std::string(id);
    sample.signals.id = sample.id;
    sample.number = ++number_;
    const bool extra = plan_.sexCheck != nullptr && plan_.sexCheck->table.size() > 0;
    current_->records = std::make_unique<SampleRecords>(
        plan_.reference.store, sample.signals.lrr, sample.signals.baf,
        extra ? &plan_.sexCheck->table : nullptr, extra ? &sample.signals.x : nullptr);
}

void ReportSampleInput::finishCurrent(std::vector<InputSample>& batch) {
    Current current = std::move(*current_);
    current_.reset();
    // A skipped sample has still been read in full and numbered, so the samples after it keep
    // their place in the report as their number.
    if (toSkip_ > 0) {
        --toSkip_;
        return;
    }
    const long found = current.records->markersFound();
    const long markers = plan_.reference.store.markerTotal();
    // Of 1000 map markers, 899 found give the warning (8990 < 9000) and 900 do not. A sample with
    // none found gets no warning here.
    if (found > 0 && IsLowCoverage(found, markers))
        current.sample.warnings.push_back(std::to_string(found) + " of " + std::to_string(markers) +
                                          " map markers found (fewer than 90%); the others are "
                                          "missing");
    current.records.reset();
    batch.push_back(std::move(current.sample));
}

bool ReportSampleInput::next(std::vector<InputSample>& batch) {
    batch.clear();
    FinalReportRecord record;
    while (batch.size() < batchSize_ && !ended_) {
        if (!records_.next(record)) {
            ended_ = true;
            if (current_) finishCurrent(batch);
            break;
        }
        if (!current_ || record.sample != current_->sample.id) {
            if (current_) finishCurrent(batch);
            start(record.sample);
        }
        current_->records->add(record.name, record.baf, record.lrr);
    }
    return !batch.empty();
}

}  // namespace arraycnv
