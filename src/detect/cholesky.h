#ifndef ARRAYCNV_DETECT_CHOLESKY_H
#define ARRAYCNV_DETECT_CHOLESKY_H

#include "containers/matrix.h"

namespace arraycnv {

// Lower-triangular factor L of the square matrix A (A = L L^T), computed row by row; only the
// diagonal and the part of A below it are read. A non-positive pivot becomes 0, so later
// entries divided by it are infinite or not a number.
Matrix<float> Cholesky(Matrix<float> A);

// Replaces the square matrix A by its inverse: each unit vector is solved against the
// Cholesky factor of A, forward then back substitution, in single precision.
void solve(Matrix<float>& A);

}  // namespace arraycnv

#endif
