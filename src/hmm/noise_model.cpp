#include "hmm/noise_model.h"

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

std::vector<double> TabulateDifference(int shape) {
    const ShapeDensity density(shape);
    std::vector<double> f(2 * kReachSteps + 1);
    for (int i = -kReachSteps; i <= kReachSteps; ++i) f[i + kReachSteps] = density(i * kStep);
    std::vector<double> table(kTableSteps + 1);
    for (int j = 0; j <= kTableSteps; ++j) {
        double sum = 0.0;
        for (int i = j; i < static_cast<int>(f.size()); ++i) sum += f[i] * f[i - j];
        table[j] = sum * kStep;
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
