#ifndef ARRAYCNV_CONTAINERS_ORDER_STATISTICS_H
#define ARRAYCNV_CONTAINERS_ORDER_STATISTICS_H

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "containers/histogram_selection.h"
#include "containers/vector.h"

namespace arraycnv {

namespace detail {

// Values scanned per block by the partition below: blocks of the larger size while the
// unscanned middle holds two of them, then of the smaller.
inline constexpr int kPartitionBlock = 32;
inline constexpr int kShortPartitionBlock = 8;

// Positions from..from + Block - 1 whose values are above the pivot, ascending, written to
// out without a branch per value; returns their count.
template <int Block, typename T>
int positionsAbove(const T* a, int from, T pivot, int* out) {
    int count = 0;
    for (int k = 0; k < Block; ++k) {
        out[count] = from + k;
        count += a[from + k] > pivot;
    }
    return count;
}

// Positions from down to from - Block + 1 whose values are below the pivot, descending;
// returns their count.
template <int Block, typename T>
int positionsBelow(const T* a, int from, T pivot, int* out) {
    int count = 0;
    for (int k = 0; k < Block; ++k) {
        out[count] = from - k;
        count += a[from - k] < pivot;
    }
    return count;
}

// The hole-moving partition of a[low..high] about a[low] (see holePartition), as a state: the
// hole, the unscanned middle [left, right], and the positions the block scans noted at either
// end and have not moved yet.
template <typename T>
struct HoleScan {
    T* a;
    int* tags;
    T pivot;
    int hole;
    int left;
    int right;
    int above[kPartitionBlock];
    int below[kPartitionBlock];
    int aboveCount = 0, aboveAt = 0, belowCount = 0, belowAt = 0;

    // The pivot a[low] taken out, the hole in its place; the noted positions are left
    // unwritten, since every scan writes those it reads.
    HoleScan(T* values, int* valueTags, int low, int high)
        : a(values), tags(valueTags), pivot(values[low]), hole(low), left(low + 1), right(high) {}

    void move(int from) {
        a[hole] = a[from];
        tags[hole] = tags[from];
        hole = from;
    }

    // Scans blocks of Block values at either end while the middle holds two, each value
    // below the pivot found from the right going into the hole, then the next value above it
    // found from the left into the hole that leaves.
    template <int Block>
    void scanBlocks() {
        while (right - left + 1 >= 2 * Block) {
            if (aboveAt == aboveCount) {
                aboveCount = positionsAbove<Block>(a, left, pivot, above);
                aboveAt = 0;
                left += Block;
            }
            if (belowAt == belowCount) {
                belowCount = positionsBelow<Block>(a, right, pivot, below);
                belowAt = 0;
                right -= Block;
            }
            const int moves = std::min(aboveCount - aboveAt, belowCount - belowAt);
            for (int k = 0; k < moves; ++k) {
                move(below[belowAt + k]);
                move(above[aboveAt + k]);
            }
            aboveAt += moves;
            belowAt += moves;
        }
    }

    // Scans the rest value by value from the first position noted and not yet moved, else
    // from the middle (a scan that starts beyond the hole has met the other one); puts the
    // pivot where the scans meet and returns that position.
    int finish(int pivotTag) {
        int down = belowAt < belowCount ? below[belowAt] : right;
        int up = aboveAt < aboveCount ? above[aboveAt] : left;
        for (;;) {
            while (down > hole && !(a[down] < pivot)) --down;
            if (down <= hole) break;
            move(down);
            while (up < hole && !(a[up] > pivot)) ++up;
            if (up >= hole) break;
            move(up);
        }
        a[hole] = pivot;
        tags[hole] = pivotTag;
        return hole;
    }
};

// The hole-moving partition of a[low..high] about a[low]; tags follow every move. The hole
// starts at low; a scan from the right finds the next value below the pivot and moves it into
// the hole, then a scan from the left the next value above it, into the hole that move left,
// until the scans meet, where the pivot goes. Values equal to the pivot never move. While the
// unscanned middle holds two blocks, the scans look at a block from each end at a time and
// note the positions they stop at, so that the outcome of comparisons steers no branch; the
// moves are the same, in the same order, and the end is scanned value by value.
template <typename T>
int holePartition(T* a, int* tags, int low, int high) {
    HoleScan<T> scan(a, tags, low, high);
    const int pivotTag = tags[low];
    scan.template scanBlocks<kPartitionBlock>();
    scan.template scanBlocks<kShortPartitionBlock>();
    return scan.finish(pivotTag);
}

// First position from low on whose partition would move anything. A position is passed over
// when its value is no greater than every later one in [low, high]: its partition returns it
// unchanged. Returns high when the whole range is non-decreasing.
template <typename T>
int skipLeadingMinima(const T* a, int low, int high) {
    int end = low + 1;
    while (end <= high && !(a[end] < a[end - 1])) ++end;
    if (end > high) return high;
    T restMin = a[end];
    for (int j = end + 1; j <= high; ++j) {
        if (a[j] < restMin) restMin = a[j];
    }
    // The non-decreasing run ends above restMin (a[end - 1] > a[end]), so this stops inside it.
    while (a[low] <= restMin) ++low;
    return low;
}

// True when a[low..high] never increases; stops at the first increase.
template <typename T>
bool isNonIncreasing(const T* a, int low, int high) {
    for (int i = low + 1; i <= high; ++i) {
        if (a[i - 1] < a[i]) return false;
    }
    return true;
}

// The plain sort's arrangement of a non-increasing range, in one pass: each partition finds
// the last value, a minimum, below its pivot and swaps the two ends, and the next partition
// moves nothing, which leaves the inner range as it was. Equal ends mean all values are equal.
template <typename T>
void sortNonIncreasing(T* a, int* tags, int low, int high) {
    for (; low < high && a[high] < a[low]; ++low, --high) {
        std::swap(a[low], a[high]);
        std::swap(tags[low], tags[high]);
    }
}

// Sorts a[low..high], all of whose values lie in [lb, ub], into exactly the arrangement of the
// plain recursive sort over holePartition. The bounds come from earlier pivots; a pivot equal
// to one of them has a partition whose outcome is known without scanning the whole range,
// which keeps long runs of equal values linear instead of quadratic.
template <typename T>
void sortBounded(T* a, int* tags, int low, int high, T lb, T ub) {
    while (low < high) {
        // Every partition of an all-equal range returns its pivot in place.
        if (!(lb < ub)) return;
        const T pivot = a[low];
        if (!(lb < pivot)) {
            // No value is below the pivot: the partition moves nothing.
            ++low;
            continue;
        }
        if (!(pivot < ub)) {
            // No value is above the pivot: the partition brings the last smaller value into the
            // pivot's place and the pivot into its slot; the values after it equal the pivot.
            int last = high;
            while (last > low && !(a[last] < pivot)) --last;
            const int pivotTag = tags[low];
            a[low] = a[last];
            tags[low] = tags[last];
            a[last] = pivot;
            tags[last] = pivotTag;
            high = last - 1;
            continue;
        }
        // Sorted-descending input would otherwise take a full scan per two elements; the check
        // stops at the first increase and costs no more than the partition it may replace.
        if (isNonIncreasing(a, low, high)) {
            sortNonIncreasing(a, tags, low, high);
            return;
        }
        const int p = holePartition(a, tags, low, high);
        if (p == low) {
            // The pivot was the minimum; an ascending run after it would cost one full scan
            // per element, so pass over it at once.
            lb = pivot;
            const int next = skipLeadingMinima(a, low + 1, high);
            if (next > low + 1) lb = a[next - 1];
            low = next;
            continue;
        }
        // Recursing into the shorter side bounds the depth by log2(n) + 1.
        if (p - low < high - p) {
            sortBounded(a, tags, low, p - 1, lb, pivot);
            low = p + 1;
            lb = pivot;
        } else {
            sortBounded(a, tags, p + 1, high, pivot, ub);
            high = p - 1;
            ub = pivot;
        }
    }
}

}  // namespace detail

// One step of the tagged sort: partitions a[low..high] about a[low] by moving a hole, so that
// values equal to the pivot stay on their side; tags make the same moves. Returns the pivot's
// final position. The values must be ordered: a NaN stops both scans, and the loop never ends.
template <typename T>
int partition(Vector<T>& a, int low, int high, Vector<int>& tags) {
    return detail::holePartition(a.data(), tags.data(), low, high);
}

// Sorts a[low..high] (inclusive, 0-based) ascending into the arrangement of repeated
// partition steps, moving tags along. Throws std::domain_error if a range of two or more
// values holds a NaN, which the partition step cannot place.
template <typename T>
void qsort(Vector<T>& a, int low, int high, Vector<int>& tags) {
    if (low >= high) return;
    T* v = a.data();
    T lb = v[low];
    T ub = v[low];
    for (int i = low; i <= high; ++i) {
        if (!(v[i] == v[i])) throw std::domain_error("cannot sort a value that is not a number");
        if (v[i] < lb) lb = v[i];
        if (ub < v[i]) ub = v[i];
    }
    detail::sortBounded(v, tags.data(), low, high, lb, ub);
}

namespace detail {

// The lower median of v by selection on v itself (see quickMedian).
inline float SelectLowerMedian(Vector<float> v) {
    const int n = v.dim();
    float* a = v.data();
    int low = 0;
    int high = n - 1;
    const int k = (low + high) / 2;
    for (;;) {
        if (high <= low) return a[k];
        if (high == low + 1) {
            if (a[low] > a[high]) std::swap(a[low], a[high]);
            return a[k];
        }
        // Median of three to a[low]; a[low + 1] and a[high] then bound the scans below.
        const int middle = (low + high) / 2;
        if (a[middle] > a[high]) std::swap(a[middle], a[high]);
        if (a[low] > a[high]) std::swap(a[low], a[high]);
        if (a[middle] > a[low]) std::swap(a[middle], a[low]);
        std::swap(a[middle], a[low + 1]);
        int ll = low + 1;
        int hh = high;
        for (;;) {
            do ++ll;
            while (a[low] > a[ll]);
            do --hh;
            while (a[hh] > a[low]);
            if (hh < ll) break;
            std::swap(a[ll], a[hh]);
        }
        std::swap(a[low], a[hh]);
        if (hh <= k) low = ll;
        if (hh >= k) high = hh - 1;
    }
}

}  // namespace detail

// Lower median: the value at 0-based position (n - 1) / 2 of v in ascending order, the value
// that selection on a private copy finds. NaN when v is empty.
inline float quickMedian(const Vector<float>& v) {
    const int n = v.dim();
    if (n == 0) return std::numeric_limits<float>::quiet_NaN();
    const std::size_t count = static_cast<std::size_t>(n);
    if (count >= kHistogramSelectionFrom)
        if (const std::optional<float> m = HistogramOrderStatistic(v.data(), count,
                                                                   (count - 1) / 2))
            return *m;
    return detail::SelectLowerMedian(v);
}

// A normal distribution's sd over its median absolute deviation: turns a median absolute
// deviation into a robust sd.
inline constexpr double kMadToSd = 1.4826;

namespace detail {

// The k-th smallest of a[0..n) (k < n, no NaN), reordering a: selection whose partitions
// compare and move every value without a branch on the comparison's outcome, first about the
// pivot (values below it to the front), then the rest about being equal to it.
template <typename T>
T BranchFreeSelect(T* a, std::size_t n, std::size_t k) {
    constexpr std::size_t kInsertionSortBelow = 16;
    std::size_t low = 0, high = n;
    while (high - low > kInsertionSortBelow) {
        const T x = a[low], y = a[low + (high - low) / 2], z = a[high - 1];
        const T pivot = std::max(std::min(x, y), std::min(std::max(x, y), z));
        std::size_t below = low;
        for (std::size_t j = low; j < high; ++j) {
            const T v = a[j];
            const bool less = v < pivot;
            a[j] = a[below];
            a[below] = v;
            below += less;
        }
        if (k < below) {
            high = below;
            continue;
        }
        std::size_t equal = below;
        for (std::size_t j = below; j < high; ++j) {
            const T v = a[j];
            const bool same = !(pivot < v);
            a[j] = a[equal];
            a[equal] = v;
            equal += same;
        }
        if (k < equal) return a[k];
        low = equal;
    }
    for (std::size_t j = low + 1; j < high; ++j) {
        const T v = a[j];
        std::size_t m = j;
        for (; m > low && v < a[m - 1]; --m) a[m] = a[m - 1];
        a[m] = v;
    }
    return a[k];
}

// Median's middle values (the one at n / 2 and, for an even count, the largest before it) of
// a copy of values, found by BranchFreeSelect; nothing when one of them is zero (whose sign
// depends on how a selection arranges equal values) or a value is NaN, which Median's own
// selection then decides.
template <typename T>
std::optional<double> BranchFreeMedian(const std::vector<T>& values) {
    thread_local std::vector<T> copy;
    copy.assign(values.begin(), values.end());
    const std::size_t n = copy.size();
    bool nan = false;
    for (const T v : copy) nan |= v != v;
    if (nan) return std::nullopt;
    const T upper = BranchFreeSelect(copy.data(), n, n / 2);
    const T lower = n % 2 == 1 ? upper : *std::max_element(copy.begin(), copy.begin() + n / 2);
    if (upper == T(0) || lower == T(0)) return std::nullopt;
    return n % 2 == 1 ? static_cast<double>(upper) : (static_cast<double>(lower) + upper) / 2.0;
}

}  // namespace detail

// Median of values (which it may reorder; at least one), in double: the middle one, or the mean of
// the two middle ones for an even count.
template <typename T>
double Median(std::vector<T>& values) {
    const std::size_t n = values.size();
    if constexpr (std::is_floating_point_v<T>) {
        if (n >= kHistogramSelectionFrom) {
            const std::optional<T> upper = HistogramOrderStatistic(values.data(), n, n / 2);
            const std::optional<T> lower =
                n % 2 == 1 ? upper : HistogramOrderStatistic(values.data(), n, n / 2 - 1);
            if (upper && lower)
                return n % 2 == 1 ? *upper : (static_cast<double>(*lower) + *upper) / 2.0;
        } else if (const std::optional<double> m = detail::BranchFreeMedian(values)) {
            return *m;
        }
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(values.begin(), middle, values.end());
    const double upper = *middle;
    if (n % 2 == 1) return upper;
    return (static_cast<double>(*std::max_element(values.begin(), middle)) + upper) / 2.0;
}

// Lower median (element (n - 1) / 2 in order) of values, which it may reorder; 0 when empty.
template <typename T>
T LowerMedian(std::vector<T>& values) {
    if (values.empty()) return 0;
    if constexpr (std::is_floating_point_v<T>) {
        if (values.size() >= kHistogramSelectionFrom)
            if (const std::optional<T> m = HistogramOrderStatistic(values.data(), values.size(),
                                                                   (values.size() - 1) / 2))
                return *m;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Upper median (element n / 2 in order) of values (which it may reorder; at least one).
template <typename T>
T UpperMedian(std::vector<T>& values) {
    if constexpr (std::is_floating_point_v<T>) {
        if (values.size() >= kHistogramSelectionFrom)
            if (const std::optional<T> m = HistogramOrderStatistic(values.data(), values.size(),
                                                                   values.size() / 2))
                return *m;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// 0-based rank of every element of v; v is left sorted ascending. Equal values get distinct
// consecutive ranks in the arrangement of the tagged sort (an all-equal vector keeps index
// order). Throws std::domain_error if a value is NaN.
inline Vector<int> qrank(Vector<float>& v) {
    const int n = v.dim();
    Vector<int> tags(n, 0);
    for (int i = 0; i < n; ++i) tags[i] = i;
    qsort(v, 0, n - 1, tags);
    Vector<int> ranks(n, 0);
    for (int p = 0; p < n; ++p) ranks[tags[p]] = p;
    return ranks;
}

}  // namespace arraycnv

#endif
