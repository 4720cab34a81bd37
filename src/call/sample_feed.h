#ifndef ARRAYCNV_CALL_SAMPLE_FEED_H
#define ARRAYCNV_CALL_SAMPLE_FEED_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "call/sample_input.h"

namespace arraycnv {

// The samples of an input, handed to workers one at a time, with the input's batches read on
// a thread of its own: the next batch is read while the one before is taken, and workers go
// on from one batch into the next without waiting for the slowest sample of the first. At
// most two batches are held (besides the samples taken and not yet done with): the batch
// after them is read once the earlier one is wholly taken.
class SampleFeed {
public:
    // Starts reading input's batches (after any skip); input must outlive the feed.
    explicit SampleFeed(SampleInput& input);
    // Stops reading after the batch being read, if any.
    ~SampleFeed();
    SampleFeed(const SampleFeed&) = delete;
    SampleFeed& operator=(const SampleFeed&) = delete;

    // The input's sample at index (0: the first one not skipped), moved out; each index is
    // taken once, from any thread. Waits until its batch is read. Rethrows what the input
    // threw when the sample lies past the batches read before that; throws std::out_of_range
    // when the input ended before index.
    InputSample take(std::size_t index);

private:
    struct Batch {
        std::vector<InputSample> samples;
        std::size_t taken = 0;
    };
    void readBatches();
    std::size_t held() const;  // samples of the batches held

    SampleInput& input_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> batches_;  // read and not yet wholly taken, in input order
    std::size_t first_ = 0;      // index of batches_.front()'s first sample
    bool ended_ = false, stopping_ = false;
    std::exception_ptr failure_;
    std::thread reader_;
};

}  // namespace arraycnv

#endif
