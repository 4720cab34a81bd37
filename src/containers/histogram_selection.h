#ifndef ARRAYCNV_CONTAINERS_HISTOGRAM_SELECTION_H
#define ARRAYCNV_CONTAINERS_HISTOGRAM_SELECTION_H

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace arraycnv {

// Fewest values for which a median is found by HistogramOrderStatistic rather than by a
// selection that reorders them: below it the histogram costs more than it saves.
inline constexpr std::size_t kHistogramSelectionFrom = 16384;

namespace detail {

// The unsigned integer whose order is the order of a float or double's values: the sign bit
// set on positive values, every bit flipped on negative ones. -0 comes just before +0.
template <typename T>
using OrderKey = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

template <typename T>
OrderKey<T> KeyOf(T x) {
    constexpr int kSignShift = sizeof(T) * 8 - 1;
    const OrderKey<T> bits = std::bit_cast<OrderKey<T>>(x);
    return (bits >> kSignShift) != 0 ? ~bits : bits | (OrderKey<T>{1} << kSignShift);
}

template <typename T>
T ValueOfKey(OrderKey<T> key) {
    constexpr int kSignShift = sizeof(T) * 8 - 1;
    constexpr OrderKey<T> kSign = OrderKey<T>{1} << kSignShift;
    return std::bit_cast<T>((key & kSign) != 0 ? key & ~kSign : ~key);
}

// Counts of the keys' 16 bits from bit shift up, kept per thread from call to call.
inline std::vector<std::uint32_t>& HistogramBins() {
    thread_local std::vector<std::uint32_t> bins(std::size_t{1} << 16);
    return bins;
}

// Of the keys whose 16 bits from shift up are counted in bins, the bin that holds the k-th
// smallest key; k becomes its rank within the bin. Clears the bins.
inline std::uint32_t BinOfRank(std::vector<std::uint32_t>& bins, std::size_t& k) {
    std::size_t below = 0;
    std::uint32_t bin = 0;
    while (below + bins[bin] <= k) below += bins[bin++];
    k -= below;
    std::fill(bins.begin(), bins.end(), 0u);
    return bin;
}

}  // namespace detail

// The k-th smallest (0-based) of v[0..n) for a float or double v, leaving v as it is: a count
// of the values' leading bits finds the narrow range that holds it, and only that range's
// values are selected among. Every selection gives the same value, bit for bit, except when it
// is zero (-0 and +0 are equal, so which of them a selection leaves at k depends on how it
// arranges them) or when a value is NaN (unordered): then nothing is returned, and the caller
// runs its own selection. k < n.
template <typename T>
std::optional<T> HistogramOrderStatistic(const T* v, std::size_t n, std::size_t k) {
    static_assert(std::is_floating_point_v<T>);
    using Key = detail::OrderKey<T>;
    constexpr int kTopShift = sizeof(T) * 8 - 16;
    std::vector<std::uint32_t>& bins = detail::HistogramBins();
    std::size_t nans = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ++bins[detail::KeyOf(v[i]) >> kTopShift];
        nans += v[i] != v[i];
    }
    const Key top = detail::BinOfRank(bins, k);
    if (nans > 0) return std::nullopt;
    std::vector<Key> keys;
    for (std::size_t i = 0; i < n; ++i) {
        const Key key = detail::KeyOf(v[i]);
        if ((key >> kTopShift) == top) keys.push_back(key);
    }
    // A crowded range is split once more by its next 16 bits.
    if (kTopShift >= 16 && keys.size() > kHistogramSelectionFrom) {
        constexpr int kNextShift = kTopShift >= 16 ? kTopShift - 16 : 0;
        for (const Key key : keys) ++bins[(key >> kNextShift) & 0xFFFFu];
        const Key next = detail::BinOfRank(bins, k);
        keys.erase(std::remove_if(keys.begin(), keys.end(),
                                  [&](Key key) { return ((key >> kNextShift) & 0xFFFFu) != next; }),
                   keys.end());
    }
    std::nth_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(k), keys.end());
    const T value = detail::ValueOfKey<T>(keys[k]);
    if (value == T(0)) return std::nullopt;
    return value;
}

}  // namespace arraycnv

#endif
