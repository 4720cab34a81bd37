#ifndef ARRAYCNV_HMM_NOISE_MODEL_H
#define ARRAYCNV_HMM_NOISE_MODEL_H

#include <array>
#include <cmath>

namespace arraycnv {

// The LRR noise shapes the likelihood caller chooses from: Student t with these degrees of
// freedom, the last one Gaussian (infinite degrees of freedom, marked 0).
inline constexpr int kNoiseShapes = 9;
inline constexpr std::array<int, kNoiseShapes> kDegreesOfFreedom = {3, 4, 5, 6, 8, 12, 20, 40, 0};

// LRR outliers: this share of the values, uniform over a range of 8 (the density of that part).
inline constexpr double kLrrOutlierWeight = 0.001;
inline constexpr double kLrrOutlierDensity = 0.125;

// Median absolute value of the difference of two independent standard variables of each shape.
inline constexpr std::array<double, kNoiseShapes> kDifferenceMad = {
    1.20871, 1.13777, 1.09758, 1.07176, 1.04051, 1.01048, 0.98728, 0.97039, 0.95391};

// Upper quartile of each standard shape.
inline constexpr std::array<double, kNoiseShapes> kUpperQuartile = {
    0.76489, 0.74070, 0.72669, 0.71756, 0.70639, 0.69548, 0.68695, 0.68067, 0.67449};

// Density of a standard variable of one shape, with its normalising constant worked out once.
class ShapeDensity {
public:
    explicit ShapeDensity(int shape);

    // Density at z (here, to be inlined into the emission loop).
    double operator()(double z) const {
        if (dof_ == 0) return constant_ * std::exp(-0.5 * z * z);
        // (1 + z^2 / nu)^(-(nu + 1) / 2) by repeated products: the powers are whole or half.
        const double y = 1.0 / (1.0 + z * z / dof_);
        double power = 1.0;
        for (int i = 0; i < wholePower_; ++i) power *= y;
        if (halfPower_) power *= std::sqrt(y);
        return constant_ * power;
    }

private:
    int dof_;          // 0: Gaussian
    double constant_;  // normalising constant
    int wholePower_;   // (dof + 1) / 2 = wholePower_ + (halfPower_ ? 0.5 : 0)
    bool halfPower_;
};

// Density of the difference of two independent standard variables of one shape, tabulated once
// per process by numerical convolution (the Gaussian's is N(0, 2) exactly) and read by linear
// interpolation; beyond the table, where one of the two variables dominates, twice the
// variable's own density.
double DifferenceDensity(int shape, double z);

}  // namespace arraycnv

#endif
