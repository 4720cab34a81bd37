#ifndef ARRAYCNV_DETECT_BLOCK_INVERSE_H
#define ARRAYCNV_DETECT_BLOCK_INVERSE_H

#include <vector>

namespace arraycnv {

// Bilinear forms of an inverse M over its leading m x m block:
// uMu = sum_j sum_k (u[j] u[k]) M[j][k] and aMu likewise with a[j], each summed in float with
// j outer, k inner.
struct BlockForms {
    float uMu;
    float aMu;
};

// Kernels a BlockInverse runs: the widest lanes the processor has, or four lanes, which
// every x86-64 processor has. Both give the same results bit for bit.
enum class BlockKernels { Widest, FourLanes };

// Inverses of the leading square blocks of one symmetric matrix, each bit-identical to what
// solve() returns for that block alone. A row of the row-by-row Cholesky factor, and the
// forward substitution of a unit vector up to that row, depend only on earlier rows, so both
// are computed once for the largest block and shared; only the back substitution is per block.
class BlockInverse {
public:
    // Longest block whose forms leadingBlockForms computes.
    static constexpr int kMaxBatchedBlock = 20;

    explicit BlockInverse(BlockKernels kernels = BlockKernels::Widest);

    // Factors the leading n x n block of the matrix whose row r starts at a + r * stride; only
    // the diagonal and the part below it are read.
    void factor(const float* a, int stride, int n);

    // Inverse of the leading m x m block (1 <= m <= n of the last factor()).
    void invert(int m);

    // Row r of the last inverse; rows are stride() apart.
    const float* inverseRow(int r) const {
        return &inverse_[static_cast<std::size_t>(r) * stride_];
    }
    int stride() const { return stride_; }

    // Forms of the inverses of the leading blocks m = first..last (1 <= first <= last <= n of
    // the last factor(), last <= kMaxBatchedBlock), into out[m - first]: the same values as
    // invert(m) then ComputeBlockForms for each m, with the sums of all m run side by side.
    // Overwrites the last inverse.
    void leadingBlockForms(const float* u, const float* a, int first, int last, BlockForms* out);

private:
    bool wide_;  // eight-lane kernels
    int stride_ = 0;
    // Cholesky factor, transposed: factorT_[c * stride_ + r] is L[r][c].
    std::vector<float> factorT_;
    std::vector<float> forward_;   // forward_[a][i]: forward substitution of unit vector i at a
    std::vector<float> inverse_;   // inverse_[a][i]: back substitution, i.e. inverse entry (a, i)
    std::vector<double> rowSums_;  // per row, the running sum q of its squared factor entries
    // Inverses of the blocks of leadingBlockForms, interleaved entry by entry.
    std::vector<float> batched_;
};

// Forms of the last inverse of BlockInverse over its leading m x m block.
BlockForms ComputeBlockForms(const BlockInverse& inverse, const float* u, const float* a, int m);

}  // namespace arraycnv

#endif
