#include "call/sample_feed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// Batches of the given sizes, samples numbered from 1; the batch after the last size throws
// an InputError when failAtEnd, else the input ends.
class CountingInput : public SampleInput {
public:
    CountingInput(std::vector<int> sizes, bool failAtEnd)
        : sizes_(std::move(sizes)), failAtEnd_(failAtEnd) {}
    long total() const override { return -1; }
    void skip(long) override {}
    bool next(std::vector<InputSample>& batch) override {
        batch.clear();
        if (read_ == static_cast<int>(sizes_.size())) {
            if (failAtEnd_) throw InputError("the third pass failed");
            return false;
        }
        for (int k = 0; k < sizes_[static_cast<std::size_t>(read_)]; ++k) {
            InputSample sample;
            sample.number = ++numbered_;
            batch.push_back(std::move(sample));
        }
        ++read_;
        return true;
    }
    std::atomic<int> read_{0};

private:
    std::vector<int> sizes_;
    bool failAtEnd_;
    int numbered_ = 0;
};

TEST(SampleFeed, HandsOutEverySampleInOrderAcrossBatches) {
    CountingInput input({3, 1, 4, 2}, false);
    SampleFeed feed(input);
    // Until the first batch is wholly taken, no third one is read.
    EXPECT_EQ(feed.take(0).number, 1);
    EXPECT_EQ(feed.take(2).number, 3);
    EXPECT_EQ(feed.take(3).number, 4);  // from the second batch, before the first is done
    EXPECT_LE(input.read_, 2);
    EXPECT_EQ(feed.take(1).number, 2);
    std::vector<int> numbers(10, 0);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < 3; ++t)
        workers.emplace_back([&, t] {
            for (std::size_t i = 4 + t; i < 10; i += 3) numbers[i] = feed.take(i).number;
        });
    for (std::thread& worker : workers) worker.join();
    for (int i = 4; i < 10; ++i) EXPECT_EQ(numbers[static_cast<std::size_t>(i)], i + 1);
    EXPECT_THROW(feed.take(10), std::out_of_range);
}

TEST(SampleFeed, AFailedBatchIsRethrownAfterTheSamplesBeforeIt) {
    CountingInput input({2, 2}, true);
    SampleFeed feed(input);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(feed.take(i).number, static_cast<int>(i) + 1);
    EXPECT_THROW(feed.take(4), InputError);
}

}  // namespace
}  // namespace arraycnv
