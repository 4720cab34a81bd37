#ifndef ARRAYCNV_CONTAINERS_FIRST_SEEN_NUMBERS_H
#define ARRAYCNV_CONTAINERS_FIRST_SEEN_NUMBERS_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace arraycnv {

// Numbers distinct 64-bit keys 0, 1, 2, ... in the order they are first seen: what a hash map
// from key to "its number, or the next one" gives, in one flat table of open addressing
// (linear probing, at most half full), so that the hundreds of thousands of look-ups a run's
// set-up makes over a few thousand distinct keys stay in cache.
class FirstSeenNumbers {
public:
    // The key's number, and true when this call gave it (the key had not been seen).
    std::pair<int, bool> number(std::uint64_t key) {
        if (2 * (count_ + 1) > keys_.size()) grow();
        std::size_t i = SlotOf(key, shift_);
        for (; numbers_[i] >= 0; i = (i + 1) & mask_)
            if (keys_[i] == key) return {numbers_[i], false};
        keys_[i] = key;
        numbers_[i] = static_cast<int>(count_);
        return {static_cast<int>(count_++), true};
    }

    // Keys numbered so far.
    std::size_t size() const { return count_; }

private:
    // Fibonacci hashing: the top bits of the multiplied key, the only ones that every bit of
    // the key moves (a double's bits differ mostly at the top).
    static std::size_t SlotOf(std::uint64_t key, int shift) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
    }

    void grow() {
        const std::size_t size = keys_.empty() ? 1024 : 2 * keys_.size();
        std::vector<std::uint64_t> keys(size);
        std::vector<int> numbers(size, -1);
        const std::size_t mask = size - 1;
        int shift = 64;
        for (std::size_t n = size; n > 1; n /= 2) --shift;
        for (std::size_t k = 0; k < keys_.size(); ++k) {
            if (numbers_[k] < 0) continue;
            std::size_t i = SlotOf(keys_[k], shift);
            while (numbers[i] >= 0) i = (i + 1) & mask;
            keys[i] = keys_[k];
            numbers[i] = numbers_[k];
        }
        keys_ = std::move(keys);
        numbers_ = std::move(numbers);
        mask_ = mask;
        shift_ = shift;
    }

    std::vector<std::uint64_t> keys_;  // by slot; its size is the table's
    std::vector<int> numbers_;         // -1: an empty slot
    std::size_t mask_ = 0;
    int shift_ = 64;  // 64 - log2 of the table's size
    std::size_t count_ = 0;
};

}  // namespace arraycnv

#endif
