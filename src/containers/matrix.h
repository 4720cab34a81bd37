#ifndef ARRAYCNV_CONTAINERS_MATRIX_H
#define ARRAYCNV_CONTAINERS_MATRIX_H

#include <cassert>
#include <cstddef>

#include "containers/vector.h"

namespace arraycnv {

// Row-major two-dimensional array; M[i][j] is element (i, j), both 0-based. It owns its
// elements, or (made by View) is a read-only window on elements that live elsewhere for as
// long as those do. Copies are deep and own their elements; resize discards contents; access
// is unchecked in release builds.
template <typename T>
class Matrix {
public:
    Matrix() = default;
    Matrix(int m, int n, const T& value) {
        initialize(m, n);
        set(value);
    }
    Matrix(const Matrix& other) {
        initialize(other.num_rows_, other.num_cols_);
        copy(other.v_);
    }
    Matrix(Matrix&& other) noexcept
        : num_rows_(other.num_rows_),
          num_cols_(other.num_cols_),
          size_(other.size_),
          v_(other.v_),
          owned_(other.owned_) {
        other.num_rows_ = other.num_cols_ = other.size_ = 0;
        other.v_ = nullptr;
        other.owned_ = true;
    }
    ~Matrix() { destroy(); }

    // m x n elements at data, row-major, not owned: they must outlive the view and are
    // never written.
    static Matrix View(const T* data, int m, int n) {
        Matrix out;
        out.num_rows_ = m;
        out.num_cols_ = n;
        out.size_ = m * n;
        out.v_ = const_cast<T*>(data);
        out.owned_ = false;
        return out;
    }

    Matrix& operator=(const Matrix& other) {
        // A matrix without elements holds no storage, so compare identities rather than
        // storage: a 0 x n table must still pass on its n columns.
        if (this == &other) return *this;
        if (num_rows_ != other.num_rows_ || num_cols_ != other.num_cols_ || !owned_) {
            destroy();
            initialize(other.num_rows_, other.num_cols_);
        }
        copy(other.v_);
        return *this;
    }
    Matrix& operator=(Matrix&& other) noexcept {
        if (this != &other) {
            destroy();
            num_rows_ = other.num_rows_;
            num_cols_ = other.num_cols_;
            size_ = other.size_;
            v_ = other.v_;
            owned_ = other.owned_;
            other.num_rows_ = other.num_cols_ = other.size_ = 0;
            other.v_ = nullptr;
            other.owned_ = true;
        }
        return *this;
    }

    T* operator[](int i) {
        assert(i >= 0 && i < num_rows_);
        return v_ + static_cast<std::size_t>(i) * static_cast<std::size_t>(num_cols_);
    }
    const T* operator[](int i) const {
        assert(i >= 0 && i < num_rows_);
        return v_ + static_cast<std::size_t>(i) * static_cast<std::size_t>(num_cols_);
    }

    int num_rows() const { return num_rows_; }
    int num_cols() const { return num_cols_; }
    T* data() { return v_; }
    const T* data() const { return v_; }

    void resize(int m, int n) {
        destroy();
        initialize(m, n);
    }
    void resize(int m, int n, T value) {
        resize(m, n);
        set(value);
    }
    void set(const T& value) {
        for (std::size_t i = 0; i < count(); ++i) v_[i] = value;
    }
    void copy(const T* src) {
        for (std::size_t i = 0; i < count(); ++i) v_[i] = src[i];
    }

    // Column c as a new vector of num_rows() elements.
    Vector<T> getCol(int c) const {
        Vector<T> col(num_rows_, T(0));
        for (int i = 0; i < num_rows_; ++i) col[i] = (*this)[i][c];
        return col;
    }

private:
    std::size_t count() const {
        return static_cast<std::size_t>(num_rows_) * static_cast<std::size_t>(num_cols_);
    }
    void initialize(int m, int n) {
        num_rows_ = m;
        num_cols_ = n;
        size_ = m * n;
        if (count() > 0) v_ = new T[count()];
        owned_ = true;
    }
    void destroy() {
        if (owned_) delete[] v_;
        v_ = nullptr;
        num_rows_ = num_cols_ = size_ = 0;
        owned_ = true;
    }

    int num_rows_ = 0;
    int num_cols_ = 0;
    int size_ = 0;
    T* v_ = nullptr;
    bool owned_ = true;
};

// Rows r0..r1 and columns c0..c1 of M (inclusive, 0-based) as a new matrix.
template <typename T>
Matrix<T> SubMatrix(const Matrix<T>& M, int r0, int r1, int c0, int c1) {
    Matrix<T> out(r1 - r0 + 1, c1 - c0 + 1, T(0));
    for (int i = 0; i < out.num_rows(); ++i)
        for (int j = 0; j < out.num_cols(); ++j) out[i][j] = M[r0 + i][c0 + j];
    return out;
}

// Rows r0..r1 of M (inclusive, 0-based), all columns, as a new matrix.
template <typename T>
Matrix<T> SubMatrixRow(const Matrix<T>& M, int r0, int r1) {
    Matrix<T> out(r1 - r0 + 1, M.num_cols(), T(0));
    for (int i = 0; i < out.num_rows(); ++i)
        for (int j = 0; j < out.num_cols(); ++j) out[i][j] = M[r0 + i][j];
    return out;
}

// Sum over j, k < M.num_cols() of (a[j] * b[k]) * M[j][k], accumulated in T with j outer.
template <typename T>
T quadratic_function(const Vector<T>& a, const Matrix<T>& M, const Vector<T>& b) {
    T sum = 0;
    const int p = M.num_cols();
    for (int j = 0; j < p; ++j)
        for (int k = 0; k < p; ++k) sum += (a[j] * b[k]) * M[j][k];
    return sum;
}

}  // namespace arraycnv

#endif
