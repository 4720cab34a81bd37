/*
 * Inverts a symmetric matrix in place through its Cholesky factor: Cholesky builds the lower
 * factor, and solve substitutes each unit vector through it to get one column of the inverse.
 */
#include "detect/cholesky.h"

#include <cmath>

#include "containers/vector.h"

namespace arraycnv {

Matrix<float> Cholesky(Matrix<float> A) {
    const int m = A.num_rows();
    Matrix<float> L(m, m, 0.0f);
    for (int j = 0; j < m; ++j) {
        double q = 0.0;
        for (int k = 0; k < j; ++k) {
            float t = 0.0f;
            for (int l = 0; l < k; ++l) t += L[k][l] * L[j][l];
            L[j][k] = (A[j][k] - t) / L[k][k];
            q += L[j][k] * L[j][k];
        }
        // The comparison below also turns a pivot that is not a number into 0.
        const double d = static_cast<double>(A[j][j]) - q;
        L[j][j] = d > 0.0 ? static_cast<float>(std::sqrt(d)) : 0.0f;
    }
    return L;
}

void solve(Matrix<float>& A) {
    const int m = A.num_cols();
    // Factored before the loop, which overwrites A column by column.
    const Matrix<float> L = Cholesky(A);
    Vector<float> x(m, 0.0f);
    for (int i = 0; i < m; ++i) {
        x.set(0.0f);
        x[i] = 1.0f;
        for (int a = 0; a < m; ++a) {
            for (int k = 0; k < a; ++k) x[a] -= L[a][k] * x[k];
            x[a] /= L[a][a];
        }
        for (int a = m - 1; a >= 0; --a) {
            // Reads L[k][a], the transposed factor, from the last row up.
            for (int k = a + 1; k < m; ++k) x[a] -= L[k][a] * x[k];
            x[a] /= L[a][a];
        }
        for (int a = 0; a < m; ++a) A[a][i] = x[a];
    }
}

}  // namespace arraycnv
