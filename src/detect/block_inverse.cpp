#include "detect/block_inverse.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace arraycnv {

namespace {

// Four unit vectors at a time (one SSE register). Each lane does exactly the single-precision
// operations of its own column, so results are those of the column-by-column substitution.
constexpr int kLanes = 4;
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));

Lanes Load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

int RoundUpToLanes(int n) { return (n + kLanes - 1) / kLanes * kLanes; }

// row[i] -= factor * other[i] for i < width, a multiple of kLanes.
void SubtractScaled(float* row, float factor, const float* other, int width) {
    for (int i = 0; i < width; i += kLanes)
        Store(row + i, Load(row + i) - factor * Load(other + i));
}

void Divide(float* row, float pivot, int width) {
    for (int i = 0; i < width; i += kLanes) Store(row + i, Load(row + i) / pivot);
}

}  // namespace

void BlockInverse::factor(const float* a, int stride, int n) {
    if (n > stride_) {
        // Rows are padded to whole lane groups; padding lanes carry values that are never read.
        stride_ = RoundUpToLanes(n);
        const std::size_t cells = static_cast<std::size_t>(stride_) * stride_;
        lower_.assign(cells, 0.0f);
        forward_.assign(cells, 0.0f);
        inverse_.assign(cells, 0.0f);
    }
    for (int j = 0; j < n; ++j) {
        const float* aj = a + static_cast<std::size_t>(j) * stride;
        float* lj = &lower(j, 0);
        double q = 0.0;
        for (int k = 0; k < j; ++k) {
            const float* lk = &lower(k, 0);
            float t = 0.0f;
            for (int l = 0; l < k; ++l) t += lk[l] * lj[l];
            lj[k] = (aj[k] - t) / lk[k];
            q += lj[k] * lj[k];
        }
        const double d = static_cast<double>(aj[j]) - q;
        lj[j] = d > 0.0 ? static_cast<float>(std::sqrt(d)) : 0.0f;
    }
    // All unit vectors advance together, one row a at a time.
    const int width = RoundUpToLanes(n);
    for (int a = 0; a < n; ++a) {
        float* ya = &forward(a, 0);
        for (int i = 0; i < width; ++i) ya[i] = i == a ? 1.0f : 0.0f;
        const float* la = &lower(a, 0);
        for (int k = 0; k < a; ++k) SubtractScaled(ya, la[k], &forward(k, 0), width);
        Divide(ya, la[a], width);
    }
}

void BlockInverse::invert(int m) {
    const int width = RoundUpToLanes(m);
    for (int a = m - 1; a >= 0; --a) {
        float* xa = &inverse(a, 0);
        std::copy(&forward(a, 0), &forward(a, 0) + width, xa);
        for (int k = a + 1; k < m; ++k) SubtractScaled(xa, lower(k, a), &inverse(k, 0), width);
        Divide(xa, lower(a, a), width);
    }
}

BlockForms ComputeBlockForms(const BlockInverse& inverse, const float* u, const float* a, int m) {
    // Two independent running sums in one pass; each keeps its own order of summation.
    float uMu = 0.0f;
    float aMu = 0.0f;
    for (int j = 0; j < m; ++j) {
        const float* row = inverse.inverseRow(j);
        const float uj = u[j];
        const float aj = a[j];
        for (int k = 0; k < m; ++k) {
            uMu += (uj * u[k]) * row[k];
            aMu += (aj * u[k]) * row[k];
        }
    }
    return {uMu, aMu};
}

}  // namespace arraycnv
