#ifndef ARRAYCNV_CALL_VCF_SAMPLE_INPUT_H
#define ARRAYCNV_CALL_VCF_SAMPLE_INPUT_H

#include <string>
#include <vector>

#include "call/sample_input.h"
#include "cli/run_log.h"
#include "pipeline/sample_plan.h"
#include "vcf/vcf_signal_reader.h"

namespace arraycnv {

// The samples of a cohort VCF or BCF, a batch of them per pass over the file (batchSamples,
// else BatchSamplesOf's choice), with their signals in the plan's store order and its X and Y
// markers beside them. Says on log how the records met the reference after the first pass: a
// warning when fewer than 90% of its markers were matched.
class VcfSampleInput : public SampleInput {
public:
    // Throws InputError as VcfSignalReader does, or when the subset file cannot be read.
    // overlapped: the next batch is read while one is called (two batches in memory).
    VcfSampleInput(const std::string& path, const SamplePlan& plan, const VcfReadSettings& settings,
                   int batchSamples, bool overlapped, const RunLog& log);
    long total() const override { return static_cast<long>(reader_.samples().size()); }
    bool next(std::vector<InputSample>& batch) override;
    void skip(long count) override { next_ = std::min(next_ + count, total()); }
    int batchSize() const { return batchSize_; }

private:
    VcfSignalReader reader_;
    const RunLog& log_;
    std::string path_;
    int batchSize_;
    long next_ = 0;
    bool said_ = false;
    std::vector<VcfSampleSignals> signals_;
};

// The samples decoded per pass: requested when above 0; else as many as fit in 1 GB of
// signals (8 bytes per sample and marker, X and Y included): the whole cohort of samples when
// it fits, else, when overlapped (a batch read while one is called), half as many, so that
// the two batches in memory together hold at most 1 GB. At least 1.
int BatchSamplesOf(int requested, long samples, int markers, bool overlapped);

// The sample IDs of a subset file: one a line, surrounding white space and empty lines
// dropped. Throws InputError naming the file when it cannot be read or names none.
std::vector<std::string> ReadSampleSubset(const std::string& path);

}  // namespace arraycnv

#endif
