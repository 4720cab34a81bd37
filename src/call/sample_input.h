#ifndef ARRAYCNV_CALL_SAMPLE_INPUT_H
#define ARRAYCNV_CALL_SAMPLE_INPUT_H

#include <memory>
#include <string>
#include <vector>

#include "pipeline/sample_call.h"
#include "formats/sample_list.h"

namespace arraycnv {

// One sample a call run calls: its ID and the intensity file the caller reads it from, or
// its signals read already (path empty).
struct InputSample {
    std::string id;
    std::string path;
    int number = 0;  // 1-based, in the input's order
    SampleSignals signals;
    std::vector<std::string> warnings;  // what reading its signals found wrong
};

// The samples of a run's input, in order, a batch at a time, so that an input read by
// streaming holds only a batch in memory.
class SampleInput {
public:
    virtual ~SampleInput() = default;
    // The input's sample count, or -1 while it is not known (a stream).
    virtual long total() const = 0;
    // Replaces batch with the next samples; false (and batch empty) at the end.
    virtual bool next(std::vector<InputSample>& batch) = 0;
    // Passes over the first `count` samples without handing them out (a resumed run).
    virtual void skip(long count) = 0;
};

// The pairs of a sample list, in one batch. Throws InputError naming the list when it cannot
// be opened, holds an odd number of tokens or no pair; its warnings (lines of other than two
// tokens, IDs given twice) are in warnings().
class SampleListInput : public SampleInput {
public:
    explicit SampleListInput(const std::string& path);
    long total() const override { return static_cast<long>(list_.pairs.size()); }
    bool next(std::vector<InputSample>& batch) override;
    void skip(long count) override {
        next_ = std::min<std::size_t>(next_ + count, list_.pairs.size());
    }
    const SampleList& list() const { return list_; }

private:
    SampleList list_;
    std::size_t next_ = 0;
};

}  // namespace arraycnv

#endif
