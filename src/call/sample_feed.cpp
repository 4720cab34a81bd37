/*
 * Runs a producer thread that reads batches from the input into a short queue, from which callers
 * of take() move single samples by their index. One mutex guards the queue, first_ and the end,
 * stop and failure state, and one condition variable signals changes in both directions. The
 * destructor sets stopping_ and wakes the reader before joining it.
 */
#include "call/sample_feed.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace arraycnv {

SampleFeed::SampleFeed(SampleInput& input) : input_(input) {
    reader_ = std::thread([this] { readBatches(); });
}

SampleFeed::~SampleFeed() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    reader_.join();
}

// Counts taken samples too, so that first_ + held() is the index after the last sample read. The
// caller must hold mutex_.
std::size_t SampleFeed::held() const {
    std::size_t count = 0;
    for (const Batch& batch : batches_) count += batch.samples.size();
    return count;
}

void SampleFeed::readBatches() {
    try {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return batches_.size() < 2 || stopping_; });
                if (stopping_) break;
            }
            Batch batch;
            // Read without the lock, so that workers can take samples during a slow read.
            if (!input_.next(batch.samples)) break;
            if (batch.samples.empty()) continue;
            std::lock_guard lock(mutex_);
            batches_.push_back(std::move(batch));
            changed_.notify_all();
        }
    } catch (...) {
        std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
    }
    // Reached after a failure too, with failure_ already stored, so that a waiting take() wakes
    // and finds the reason.
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

InputSample SampleFeed::take(std::size_t index) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return index < first_ + held() || ended_; });
    if (index < first_) throw std::logic_error("SampleFeed: sample taken twice");
    if (index >= first_ + held()) {
        if (failure_) std::rethrow_exception(failure_);
        throw std::out_of_range("SampleFeed: the input ended before sample " +
                                std::to_string(index + 1));
    }
    // With first_ 10 and batches of 4 and 4, index 15 starts as at 5 and becomes sample 1 of the
    // second batch.
    std::size_t at = index - first_, k = 0;
    for (; at >= batches_[k].samples.size(); ++k) at -= batches_[k].samples.size();
    InputSample sample = std::move(batches_[k].samples[at]);
    ++batches_[k].taken;
    bool freed = false;
    // Batches leave from the front only: a later one that is wholly taken waits for those before
    // it, which keeps first_ right.
    while (!batches_.empty() && batches_.front().taken == batches_.front().samples.size()) {
        first_ += batches_.front().samples.size();
        batches_.pop_front();
        freed = true;
    }
    if (freed) changed_.notify_all();
    return sample;
}

}  // namespace arraycnv
