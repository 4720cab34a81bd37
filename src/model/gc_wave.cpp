#include "model/gc_wave.h"

#include <cmath>

namespace arraycnv {

std::vector<float> GcWaveShape(const GcCovariates& gc) {
    const std::size_t n = gc.empty() ? 0 : gc.percent[0].size();
    const std::size_t used = std::min<std::size_t>(2, gc.percent.size());
    const double weights[2] = {used == 1 ? 1.0 : 0.8, 0.6};
    std::vector<double> sum(n, 0.0);
    std::vector<std::uint8_t> complete(n, 1);
    for (std::size_t k = 0; k < used; ++k) {
        const std::vector<float>& column = gc.percent[k];
        double total = 0.0;
        long count = 0;
        for (const float v : column)
            if (std::isfinite(v)) {
                total += v;
                ++count;
            }
        const double mean = count > 0 ? total / static_cast<double>(count) : 0.0;
        double squares = 0.0;
        for (const float v : column)
            if (std::isfinite(v)) squares += (v - mean) * (v - mean);
        const double sd = count > 1 ? std::sqrt(squares / static_cast<double>(count - 1)) : 0.0;
        for (std::size_t g = 0; g < n; ++g) {
            if (!std::isfinite(column[g]) || !(sd > 0.0)) {
                complete[g] = 0;
                continue;
            }
            sum[g] += weights[k] * (column[g] - mean) / sd;
        }
    }
    std::vector<float> shape(n, 0.0f);
    for (std::size_t g = 0; g < n; ++g)
        if (complete[g]) shape[g] = static_cast<float>(std::tanh(sum[g]));
    return shape;
}

}  // namespace arraycnv
