#include "hmm/noise_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace arraycnv {
namespace {

// Convolution grid: both variables and the difference on multiples of kStep, the variables
// over [-kReach, kReach], the difference tabulated over [0, kTableEnd].
constexpr double kStep = 0.02;
constexpr int kReachSteps = 4000;  // 80 / kStep
constexpr int kTableSteps = 1200;  // 24 / kStep

// On x86-64, made in versions for wider vector units, picked at start by the processor
// running: the tables take 77 million products per process, some 30 ms on the first sample
// with 2-wide vectors. Each lane keeps its own sum and order, and products and sums are never
// fused (-ffp-contract=off), so every version gives the same doubles.
#if defined(__x86_64__)
#define ARRAYCNV_WIDE_VECTOR_VERSIONS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ARRAYCNV_WIDE_VECTOR_VERSIONS
#endif

ARRAYCNV_WIDE_VECTOR_VERSIONS std::vector<double> TabulateDifference(int shape) {
    const ShapeDensity density(shape);
    std::vector<double> f(2 * kReachSteps + 1);
    for (int i = -kReachSteps; i <= kReachSteps; ++i) f[i + kReachSteps] = density(i * kStep);
    // table[j] = kStep x the sum over i = j, j + 1, ... of f[i] f[i - j], added in that order.
    // kLanes consecutive j are summed side by side (each its own sum, in its own order, so the
    // same doubles), which keeps the processor busy instead of waiting on one chain of
    // additions. A lane starts before its first term: it adds the products with the zeros
    // padded below f, and +0 plus +0 leaves its sum at the +0 it starts from.
    constexpr int kLanes = 8;
    std::vector<double> padded(kLanes + f.size(), 0.0);
    std::copy(f.begin(), f.end(), padded.begin() + kLanes);
    std::vector<double> table(kTableSteps + 1);
    const int n = static_cast<int>(f.size());
    for (int j0 = 0; j0 <= kTableSteps; j0 += kLanes) {
        double sum[kLanes] = {};
        for (int i = j0; i < n; ++i) {
            const double* back = padded.data() + kLanes + (i - j0);  // back[-k]: f[i - j0 - k]
            for (int k = 0; k < kLanes; ++k) sum[k] += f[i] * back[-k];
        }
        for (int k = 0; k < kLanes && j0 + k <= kTableSteps; ++k) table[j0 + k] = sum[k] * kStep;
    }
    return table;
}

struct DifferenceTables {
    std::array<std::vector<double>, kNoiseShapes> table;
    DifferenceTables() {
        for (int k = 0; k < kNoiseShapes; ++k)
            if (kDegreesOfFreedom[k] != 0) table[k] = TabulateDifference(k);
    }
};

const DifferenceTables& Tables() {
    static const DifferenceTables tables;
    return tables;
}

}  // namespace

ShapeDensity::ShapeDensity(int shape) : dof_(kDegreesOfFreedom[shape]) {
    if (dof_ == 0) {
        constant_ = 1.0 / std::sqrt(2.0 * std::numbers::pi);
        wholePower_ = 0;
        halfPower_ = false;
        return;
    }
    const double nu = dof_;
    constant_ = std::exp(std::lgamma((nu + 1.0) / 2.0) - std::lgamma(nu / 2.0) -
                         0.5 * std::log(nu * std::numbers::pi));
    wholePower_ = (dof_ + 1) / 2;
    halfPower_ = (dof_ + 1) % 2 != 0;
}

double DifferenceDensity(int shape, double z) {
    z = std::fabs(z);
    if (kDegreesOfFreedom[shape] == 0)
        return std::exp(-0.25 * z * z) / std::sqrt(4.0 * std::numbers::pi);
    const std::vector<double>& table = Tables().table[shape];
    const double at = z / kStep;
    if (!(at < kTableSteps)) return 2.0 * ShapeDensity(shape)(z);
    const int j = static_cast<int>(at);
    const double w = at - j;
    return table[j] * (1.0 - w) + table[j + 1] * w;
}

}  // namespace arraycnv
