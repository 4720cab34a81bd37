/*
 * Checks Cholesky and solve on matrices small enough to work out by hand. Values reached through
 * exact float steps are compared for equality, the others within a tolerance. Singular inputs pin
 * down how a zero pivot shows in the results.
 */
#include "detect/cholesky.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arraycnv {
namespace {

Matrix<float> Square(std::initializer_list<std::initializer_list<float>> rows) {
    // The row count sets both dimensions, so an inner list must not hold more than n values. A
    // shorter one leaves zeros at its end.
    const int n = static_cast<int>(rows.size());
    Matrix<float> m(n, n, 0.0f);
    int i = 0;
    for (const auto& row : rows) {
        int j = 0;
        for (float v : row) m[i][j++] = v;
        ++i;
    }
    return m;
}

// A = L L^T for L = [[2,0,0],[1,3,0],[-1,2,4]]; every step of the factorisation is exact.
const Matrix<float> kSpd = Square({{4, 2, -2}, {2, 10, 5}, {-2, 5, 21}});

TEST(Cholesky, FactorsRowByRowReadingOnlyTheLowerTriangle) {
    Matrix<float> a = kSpd;
    a[0][1] = 99.0f;  // above the diagonal: never read
    a[1][2] = -7.0f;
    // The last row follows as -2 / 2 = -1, (5 + 1) / 3 = 2 and sqrt(21 - 1 - 4) = 4.
    const Matrix<float> L = Cholesky(a);
    const float expected[3][3] = {{2, 0, 0}, {1, 3, 0}, {-1, 2, 4}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(L[i][j], expected[i][j]) << i << "," << j;
}

TEST(Cholesky, NonPositivePivotBecomesZero) {
    const Matrix<float> L = Cholesky(Square({{1, 1, 0}, {1, 1, 0}, {0, 0, 4}}));
    EXPECT_EQ(L[1][1], 0.0f);
    // Row 2 divides by the zero pivot: 0 / 0.
    EXPECT_TRUE(std::isnan(L[2][1]));
}

TEST(Solve, ReplacesMatrixByItsInverse) {
    Matrix<float> a = kSpd;
    solve(a);
    // The determinant is (2 * 3 * 4)^2 = 576, and the first cofactor is 10 * 21 - 5 * 5 = 185.
    const double inverse[3][3] = {{185.0 / 576, -13.0 / 144, 5.0 / 96},
                                  {-13.0 / 144, 5.0 / 36, -1.0 / 24},
                                  {5.0 / 96, -1.0 / 24, 1.0 / 16}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], inverse[i][j], 1e-7) << i << "," << j;
    // The last unit vector meets only exact steps.
    EXPECT_EQ(a[2][2], 0.0625f);

    Matrix<float> one = Square({{4}});
    solve(one);
    EXPECT_EQ(one[0][0], 0.25f);
}

TEST(Solve, ZeroPivotGivesNoFiniteInverse) {
    Matrix<float> a = Square({{1, 1}, {1, 1}});
    // The second pivot is 1 - 1 = 0. The test accepts an infinity or a NaN.
    solve(a);
    EXPECT_FALSE(std::isfinite(a[1][1]));
}

}  // namespace
}  // namespace arraycnv
