#ifndef ARRAYCNV_DETECT_BLOCK_INVERSE_H
#define ARRAYCNV_DETECT_BLOCK_INVERSE_H

#include <vector>

namespace arraycnv {

// Inverses of the leading square blocks of one symmetric matrix, each bit-identical to what
// solve() returns for that block alone. A row of the row-by-row Cholesky factor, and the
// forward substitution of a unit vector up to that row, depend only on earlier rows, so both
// are computed once for the largest block and shared; only the back substitution is per block.
class BlockInverse {
public:
    // Factors the leading n x n block of the matrix whose row r starts at a + r * stride.
    void factor(const float* a, int stride, int n);

    // Inverse of the leading m x m block (1 <= m <= n of the last factor()).
    void invert(int m);

    // Row r of the last inverse; rows are stride() apart.
    const float* inverseRow(int r) const {
        return &inverse_[static_cast<std::size_t>(r) * stride_];
    }
    int stride() const { return stride_; }

private:
    float& lower(int r, int c) { return lower_[static_cast<std::size_t>(r) * stride_ + c]; }
    float& forward(int r, int c) { return forward_[static_cast<std::size_t>(r) * stride_ + c]; }
    float& inverse(int r, int c) { return inverse_[static_cast<std::size_t>(r) * stride_ + c]; }

    int stride_ = 0;
    std::vector<float> lower_;    // Cholesky factor, row-major
    std::vector<float> forward_;  // forward_[a][i]: forward substitution of unit vector i at a
    std::vector<float> inverse_;  // inverse_[a][i]: back substitution, i.e. inverse entry (a, i)
};

// Bilinear forms of the last inverse M of BlockInverse over its leading m x m block:
// uMu = sum_j sum_k (u[j] u[k]) M[j][k] and aMu likewise with a[j], each summed in float with
// j outer, k inner.
struct BlockForms {
    float uMu;
    float aMu;
};
BlockForms ComputeBlockForms(const BlockInverse& inverse, const float* u, const float* a, int m);

}  // namespace arraycnv

#endif
