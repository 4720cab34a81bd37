/*
 * Holds BlockInverse to a plain reference: copy each leading block, run solve on it and compare
 * the results bit for bit, without a tolerance. A random LD-like matrix is factored once, and its
 * leading blocks are then queried. One test goes block by block through invert and
 * ComputeBlockForms, the other gets a range of blocks from one leadingBlockForms call. Both run
 * for each kernel choice. Counters at the end prove that the trials met finite as well as
 * non-finite results.
 */
#include "detect/block_inverse.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "containers/matrix.h"
#include "detect/cholesky.h"

namespace arraycnv {
namespace {

// Equal bits, or both not a number (a NaN's payload carries no result).
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // Comparing bits tells +0 from -0, which == would call equal.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Symmetric matrix with unit diagonal like an LD matrix: off-diagonal entries mostly up to
// about spread / 2 in size, some +0 or -0, and a share minusOne of -1, so that the leading
// blocks holding such a pair have zero pivots.
Matrix<float> RandomLDMatrix(int n, std::mt19937& rng, float spread = 0.7f,
                             float minusOne = 0.03f) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Matrix<float> m(n, n, 0.0f);
    for (int i = 0; i < n; ++i) {
        m[i][i] = 1.0f;
        for (int j = i + 1; j < n; ++j) {
            const float pick = unit(rng);
            // With the default minusOne, picks below 0.1 give +0, below 0.2 give -0 and below 0.23
            // give -1. The rest lie between -0.28 and 0.42 at the default spread of 0.7.
            const float v = pick < 0.1f              ? 0.0f
                            : pick < 0.2f            ? -0.0f
                            : pick < 0.2f + minusOne ? -1.0f
                                                     : spread * (unit(rng) - 0.4f);
            // One value goes to both halves, so the matrix is exactly symmetric. A -1 at (0,1)
            // makes the second pivot 1 - 1 = 0.
            m[i][j] = m[j][i] = v;
        }
    }
    return m;
}

class BlockInverseKernels : public ::testing::TestWithParam<BlockKernels> {};

INSTANTIATE_TEST_SUITE_P(BlockInverse, BlockInverseKernels,
                         ::testing::Values(BlockKernels::Widest, BlockKernels::FourLanes),
                         [](const ::testing::TestParamInfo<BlockKernels>& info) {
                             // The suffix shows in the test name which kernel failed.
                             return info.param == BlockKernels::Widest ? "Widest" : "FourLanes";
                         });

TEST_P(BlockInverseKernels, EveryLeadingBlockIsBitIdenticalToSolve) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(-2.0f, 2.0f);
    int nonFinite = 0, finite = 0;
    for (int trial = 0; trial < 60; ++trial) {
        // Sizes cycle through 1 to 24, so 60 trials cover each size at least twice.
        const int n = 1 + trial % 24;
        // Stored with a wider row stride, as a block of a window's LD matrix is.
        const Matrix<float> ld = RandomLDMatrix(n + 3, rng);
        BlockInverse inverse(GetParam());
        // The block starts at row 1, column 1 of a matrix three wider, so the stride n + 3 differs
        // from the order n. Code that mixed up the two would read wrong entries.
        inverse.factor(ld[1] + 1, ld.num_cols(), n);
        std::vector<float> u(n), a(n);
        for (int k = 0; k < n; ++k) u[k] = unit(rng), a[k] = unit(rng);
        // The factor is computed once and reused for each m, so an invert call that disturbed it
        // would show at the next size.
        for (int m = 1; m <= n; ++m) {
            Matrix<float> expected = SubMatrix(ld, 1, m, 1, m);
            // solve overwrites its argument, hence the fresh copy of the block for each m.
            solve(expected);
            inverse.invert(m);
            for (int i = 0; i < m; ++i) {
                for (int j = 0; j < m; ++j) {
                    ASSERT_TRUE(SameFloat(inverse.inverseRow(i)[j], expected[i][j]))
                        << "n " << n << " m " << m << " (" << i << "," << j << ")";
                    nonFinite += !std::isfinite(expected[i][j]);
                    finite += std::isfinite(expected[i][j]);
                }
            }
            // The reference takes vectors of exactly m entries, while ComputeBlockForms gets the
            // full arrays and the length m.
            Vector<float> uv(m, 0.0f), av(m, 0.0f);
            for (int k = 0; k < m; ++k) uv[k] = u[k], av[k] = a[k];
            const BlockForms forms = ComputeBlockForms(inverse, u.data(), a.data(), m);
            EXPECT_TRUE(SameFloat(forms.uMu, quadratic_function(uv, expected, uv)));
            EXPECT_TRUE(SameFloat(forms.aMu, quadratic_function(av, expected, uv)));
        }
    }
    // SameFloat accepts NaN against NaN, so both floors are needed: without them the test could
    // pass on trials that were all finite or all NaN.
    EXPECT_GT(nonFinite, 0) << "the trials should include zero pivots";
    EXPECT_GT(finite, 5000);
}

TEST_P(BlockInverseKernels, FormsOfAllLeadingBlocksMatchSolvingEachBlock) {
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> unit(-2.0f, 2.0f);
    int notANumber = 0, finite = 0;
    for (int trial = 0; trial < 80; ++trial) {
        const int n = 1 + trial % BlockInverse::kMaxBatchedBlock;
        // first lies in 1..n, so at least one block is requested. With n = 5 and first = 3 the
        // forms are those of m = 3, 4 and 5, stored at indices 0, 1 and 2.
        const int first = 1 + static_cast<int>(rng() % n);
        // Mild entries and few -1: most blocks, also long ones, have a finite inverse.
        const Matrix<float> ld = RandomLDMatrix(n + 2, rng, 0.1f, 0.003f);
        std::vector<float> u(n), a(n);
        for (int k = 0; k < n; ++k) {
            // Some zero non-centralities and z-scores, as non-informative markers have.
            u[k] = rng() % 5 == 0 ? 0.0f : unit(rng);
            a[k] = rng() % 5 == 0 ? 0.0f : unit(rng);
        }
        BlockInverse inverse(GetParam());
        inverse.factor(ld[2] + 2, ld.num_cols(), n);
        std::vector<BlockForms> forms(n - first + 1);
        inverse.leadingBlockForms(u.data(), a.data(), first, n, forms.data());
        for (int m = first; m <= n; ++m) {
            // The block starts at index 2 and the bounds are inclusive, so order m spans 2 to m +
            // 1. The largest, n + 1, is the last row of ld.
            Matrix<float> expected = SubMatrix(ld, 2, m + 1, 2, m + 1);
            solve(expected);
            Vector<float> uv(m, 0.0f), av(m, 0.0f);
            for (int k = 0; k < m; ++k) uv[k] = u[k], av[k] = a[k];
            const BlockForms& got = forms[m - first];
            ASSERT_TRUE(SameFloat(got.uMu, quadratic_function(uv, expected, uv)))
                << "n " << n << " m " << m;
            ASSERT_TRUE(SameFloat(got.aMu, quadratic_function(av, expected, uv)))
                << "n " << n << " m " << m;
            notANumber += std::isnan(got.uMu);
            // A block counts as finite when both of its forms are, so this floor covers uMu and
            // aMu together.
            finite += std::isfinite(got.uMu) && std::isfinite(got.aMu);
        }
    }
    EXPECT_GT(notANumber, 0) << "the trials should include blocks without a finite inverse";
    EXPECT_GT(finite, 300);
}

}  // namespace
}  // namespace arraycnv
