#include "containers/first_seen_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace arraycnv {
namespace {

// The numbers are those of a map from key to "its number, or the next one", through the
// table's growth and with keys that differ only in high bits or collide in low ones.
TEST(FirstSeenNumbers, NumbersKeysInTheOrderFirstSeen) {
    FirstSeenNumbers numbers;
    std::map<std::uint64_t, int> expected;
    std::mt19937_64 rng(5);
    for (int k = 0; k < 20000; ++k) {
        const std::uint64_t draw = rng();
        // Few distinct keys, each seen many times, as distances and frequencies are.
        const std::uint64_t key = k % 3 == 0 ? (draw % 3000) << 40 : draw % 5000;
        const auto known = expected.try_emplace(key, static_cast<int>(expected.size()));
        const auto [number, added] = numbers.number(key);
        ASSERT_EQ(number, known.first->second) << key;
        ASSERT_EQ(added, known.second) << key;
    }
    EXPECT_EQ(numbers.size(), expected.size());
    EXPECT_EQ(numbers.number(0).second, expected.count(0) == 0);
}

}  // namespace
}  // namespace arraycnv
