#ifndef ARRAYCNV_CALL_REPORT_SAMPLE_INPUT_H
#define ARRAYCNV_CALL_REPORT_SAMPLE_INPUT_H

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "call/sample_input.h"
#include "convert/final_report.h"
#include "pipeline/sample_plan.h"
#include "store/intensity_reader.h"

namespace arraycnv {

// The samples of a vendor Final Report, streamed: each sample's block of lines is read into
// its signals as the sample-file reader would read them from the file the converter splits
// off for it, and handed out once the next sample's first line (or the end) is read, a batch
// of batchSize samples at a time. A report whose samples are interleaved line by line (a
// sample's lines after another's) is refused: convert it with arraycnv-convert report first.
class ReportSampleInput : public SampleInput {
public:
    // Throws InputError as FinalReportRecords does.
    ReportSampleInput(const std::string& path, const SamplePlan& plan, int batchSize);
    long total() const override { return -1; }
    // Throws InputError naming the line of a sample met again after another's.
    bool next(std::vector<InputSample>& batch) override;
    void skip(long count) override { toSkip_ += count; }
    const std::string& name() const { return records_.name(); }

private:
    struct Current {
        InputSample sample;
        std::unique_ptr<SampleRecords> records;
    };
    void start(std::string_view id);
    void finishCurrent(std::vector<InputSample>& batch);

    FinalReportRecords records_;
    const SamplePlan& plan_;
    std::size_t batchSize_;
    std::optional<Current> current_;
    std::unordered_set<std::string> seen_;
    int number_ = 0;
    long toSkip_ = 0;
    bool ended_ = false;
};

}  // namespace arraycnv

#endif
