#include "detect/block_inverse.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace arraycnv {

namespace {

// Rows of the work matrices are padded to whole groups of the widest lanes, plus one group
// for loads that start at any row; padding lanes carry values that are never read.
constexpr int kRowAlignment = 8;

int PaddedStride(int n) {
    return (n + kRowAlignment - 1) / kRowAlignment * kRowAlignment + kRowAlignment;
}

constexpr int GroupsOfBlocks(int lanes) {
    return (BlockInverse::kMaxBatchedBlock + lanes - 1) / lanes;
}

// Four lanes: one SSE register, which every x86-64 processor has.
namespace baseline {
constexpr int kLanes = 4;
#include "detect/block_inverse_kernels.inc"
}  // namespace baseline

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// Eight lanes, one AVX register. No fused multiply-add: target("avx2") does not enable it.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
constexpr int kLanes = 8;
#include "detect/block_inverse_kernels.inc"
}  // namespace avx2
#pragma GCC pop_options

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
// Elsewhere the four-lane kernels serve for both.
namespace avx2 = baseline;

bool HasAvx2() { return false; }
#endif

}  // namespace

BlockInverse::BlockInverse(BlockKernels kernels)
    : wide_(kernels == BlockKernels::Widest && HasAvx2()) {}

void BlockInverse::factor(const float* a, int stride, int n) {
    if (PaddedStride(n) > stride_) {
        stride_ = PaddedStride(n);
        const std::size_t cells = static_cast<std::size_t>(stride_) * stride_;
        factorT_.assign(cells, 0.0f);
        forward_.assign(cells, 0.0f);
        inverse_.assign(cells, 0.0f);
    }
    rowSums_.resize(n);
    if (wide_)
        avx2::Factor(a, stride, n, factorT_.data(), forward_.data(), rowSums_.data(), stride_);
    else
        baseline::Factor(a, stride, n, factorT_.data(), forward_.data(), rowSums_.data(), stride_);
}

void BlockInverse::invert(int m) {
    if (wide_)
        avx2::Invert(m, factorT_.data(), forward_.data(), inverse_.data(), stride_);
    else
        baseline::Invert(m, factorT_.data(), forward_.data(), inverse_.data(), stride_);
}

void BlockInverse::leadingBlockForms(const float* u, const float* a, int first, int last,
                                     BlockForms* out) {
    // Whole lane groups of either kernel.
    constexpr int kMostLanes = std::max(GroupsOfBlocks(baseline::kLanes) * baseline::kLanes,
                                        GroupsOfBlocks(avx2::kLanes) * avx2::kLanes);
    batched_.resize(static_cast<std::size_t>(kMostLanes) * last * last);
    if (wide_) {
        avx2::LeadingBlockForms(u, a, first, last, factorT_.data(), forward_.data(),
                                inverse_.data(), stride_, batched_.data(), out);
    } else {
        baseline::LeadingBlockForms(u, a, first, last, factorT_.data(), forward_.data(),
                                    inverse_.data(), stride_, batched_.data(), out);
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
