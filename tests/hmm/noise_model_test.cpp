#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hmm/noise_model.h"

namespace arraycnv {
namespace {

// The tabulated difference densities are densities of the right spread: they integrate to 1
// and half their mass lies within the listed median absolute difference, for every shape.
TEST(DifferenceDensity, IntegratesToOneWithTheListedMedianAbsoluteValue) {
    for (int shape = 0; shape < kNoiseShapes; ++shape) {
        constexpr double kStep = 0.001;
        double mass = 0.0, withinMad = 0.0;
        for (double z = kStep / 2; z < 200.0; z += kStep) {
            const double m = 2.0 * DifferenceDensity(shape, z) * kStep;
            mass += m;
            if (z < kDifferenceMad[shape]) withinMad += m;
        }
        EXPECT_NEAR(mass, 1.0, 2e-3) << "shape " << shape;
        EXPECT_NEAR(withinMad, 0.5, 1e-3) << "shape " << shape;
        EXPECT_EQ(DifferenceDensity(shape, -0.7), DifferenceDensity(shape, 0.7));
    }
}

// The tables are summed several lags at a time; at its grid points each must still be the
// plain sum, term by term in order, of the convolution (the same double, as results depend on
// it).
TEST(DifferenceDensity, GridValuesAreThePlainConvolutionSums) {
    constexpr double kGrid = 0.02;
    constexpr int kReach = 4000;
    for (int shape = 0; shape < kNoiseShapes; ++shape) {
        if (kDegreesOfFreedom[shape] == 0) continue;  // the Gaussian's is exact, not tabulated
        const ShapeDensity density(shape);
        std::vector<double> f;
        for (int i = -kReach; i <= kReach; ++i) f.push_back(density(i * kGrid));
        for (const int j : {0, 1, 7, 8, 9, 15, 16, 17, 600, 1193, 1199}) {
            const double z = j * kGrid;
            if (z / kGrid != j) continue;  // read between two grid values
            double sum = 0.0;
            for (std::size_t i = static_cast<std::size_t>(j); i < f.size(); ++i)
                sum += f[i] * f[i - static_cast<std::size_t>(j)];
            EXPECT_EQ(DifferenceDensity(shape, z), sum * kGrid)
                << "shape " << shape << " lag " << j;
        }
    }
}

// Each standard shape puts a quarter of its mass above the listed upper quartile.
TEST(ShapeDensity, PutsAQuarterAboveTheListedUpperQuartile) {
    for (int shape = 0; shape < kNoiseShapes; ++shape) {
        const ShapeDensity density(shape);
        constexpr double kStep = 1e-4;
        double below = 0.0;
        for (double z = kStep / 2; z < kUpperQuartile[shape]; z += kStep)
            below += density(z) * kStep;
        EXPECT_NEAR(below, 0.25, 1e-4) << "shape " << shape;
    }
}

}  // namespace
}  // namespace arraycnv
