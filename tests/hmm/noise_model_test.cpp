#include <gtest/gtest.h>

#include <cmath>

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
