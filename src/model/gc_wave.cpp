/*
 * Works in two passes: it picks and measures at most two GC columns, then blends each marker's
 * values from them into one bounded number.
 */
#include "model/gc_wave.h"

#include <cmath>
#include <cstdint>

namespace arraycnv {

std::vector<float> GcWaveShape(const GcCovariates& gc) {
    // The first column sets the marker count; a used column must not be shorter.
    const std::size_t n = gc.empty() ? 0 : gc.percent[0].size();
    // The first two columns with spread, standardised.
    struct Column {
        const std::vector<float>* values;
        double mean, sd;
    };
    std::vector<Column> used;
    for (std::size_t k = 0; k < gc.percent.size() && used.size() < 2; ++k) {
        const std::vector<float>& column = gc.percent[k];
        const auto spread = UsableSpread(column);
        if (spread) used.push_back({&column, spread->mean, spread->sd});
    }
    // As 0.64 + 0.36 = 1, two uncorrelated columns blend to variance 1, like one column alone.
    const double weights[2] = {used.size() == 1 ? 1.0 : 0.8, 0.6};
    std::vector<float> shape(n, 0.0f);
    if (used.empty()) return shape;
    for (std::size_t g = 0; g < n; ++g) {
        double sum = 0.0;
        bool complete = true;
        for (std::size_t k = 0; k < used.size(); ++k) {
            const float v = (*used[k].values)[g];
            complete = complete && std::isfinite(v);
            sum += weights[k] * (v - used[k].mean) / used[k].sd;
        }
        // With z1 = 1 and z2 = 0.5, sum is 1.1 and the shape about 0.80.
        if (complete) shape[g] = static_cast<float>(std::tanh(sum));
    }
    return shape;
}

}  // namespace arraycnv
