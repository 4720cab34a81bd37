/*
 * Checks that results worked out on several threads are emitted in index order, and that an
 * exception from one item reaches the caller after the results before it were emitted.
 */
#include "call/ordered_work.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace arraycnv {
namespace {

TEST(RunInOrder, EmitsInIndexOrderOnAnyNumberOfThreads) {
    // One thread, fewer threads than the 40 items, and 64, more than there are items.
    for (int threads : {1, 2, 7, 64}) {
        std::vector<std::size_t> emitted;
        RunInOrder<std::string>(
            40, threads, [](std::size_t i) { return std::to_string(i * i); },
            [&](std::size_t i, std::string& result) {
                EXPECT_EQ(result, std::to_string(i * i));
                // Nothing locks the vector, so the emitting calls must not overlap in time.
                emitted.push_back(i);
            });
        ASSERT_EQ(emitted.size(), 40u) << threads;
        for (std::size_t i = 0; i < emitted.size(); ++i) EXPECT_EQ(emitted[i], i) << threads;
    }
}

TEST(RunInOrder, AFailureStopsAfterEveryEarlierResult) {
    for (int threads : {1, 4}) {
        std::vector<std::size_t> emitted;
        EXPECT_THROW(RunInOrder<int>(
                         30, threads,
                         [](std::size_t i) {
                             // Items 0 to 10 come before the failing one: 11 results, the last of
                             // them 10.
                             if (i == 11) throw std::runtime_error("sample 11");
                             return static_cast<int>(i);
                         },
                         [&](std::size_t i, int&) { emitted.push_back(i); }),
                     std::runtime_error);
        ASSERT_EQ(emitted.size(), 11u) << threads;
        EXPECT_EQ(emitted.back(), 10u);
    }
}

}  // namespace
}  // namespace arraycnv
