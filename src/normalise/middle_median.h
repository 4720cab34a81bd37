#ifndef ARRAYCNV_NORMALISE_MIDDLE_MEDIAN_H
#define ARRAYCNV_NORMALISE_MIDDLE_MEDIAN_H

#include <algorithm>
#include <cstddef>
#include <vector>

namespace arraycnv {

// Median of values (reordered; at least one), in double: the middle one, or the mean of the
// two middle ones for an even count.
template <typename T>
double Median(std::vector<T>& values) {
    const std::size_t n = values.size();
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(values.begin(), middle, values.end());
    const double upper = *middle;
    if (n % 2 == 1) return upper;
    return (static_cast<double>(*std::max_element(values.begin(), middle)) + upper) / 2.0;
}

}  // namespace arraycnv

#endif
