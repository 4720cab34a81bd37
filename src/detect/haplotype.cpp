#include "detect/haplotype.h"

#include <cmath>

namespace arraycnv {

GenotypePairCounts CountGenotypePairs(const GenotypeMatrix& genotypes, int row1, int row2) {
    GenotypePairCounts counts;
    const std::uint8_t* g1 = genotypes[row1];
    const std::uint8_t* g2 = genotypes[row2];
    for (int s = 0; s < genotypes.num_cols(); ++s) {
        if (IsCalled(g1[s]) && IsCalled(g2[s])) ++counts.n[g1[s]][g2[s]];
    }
    return counts;
}

std::array<float, 4> HaplotypeFreqFromCounts(const GenotypePairCounts& counts) {
    const auto N = [&counts](int a, int b) { return static_cast<float>(counts.n[a][b]); };
    int samples = 0;
    for (const auto& row : counts.n)
        for (int v : row) samples += v;
    const float twoE = 2.0f * static_cast<float>(samples);

    float h0 = 0.25f, h1 = 0.25f, h2 = 0.25f, h3 = 0.25f;
    for (int iteration = 0; iteration < 10; ++iteration) {
        // A double heterozygote is split between the phases A-A/B-B and A-B/B-A.
        const float d = h0 * h3 + h1 * h2;
        const float w0 = h0 * h3 / d;
        const float w1 = h1 * h2 / d;
        const float c0 = 2.0f * N(0, 0) + N(0, 1) + N(1, 0) + w0 * N(1, 1);
        const float c1 = N(0, 1) + 2.0f * N(0, 2) + w1 * N(1, 1) + N(1, 2);
        const float c2 = N(1, 0) + w1 * N(1, 1) + 2.0f * N(2, 0) + N(2, 1);
        const float c3 = w0 * N(1, 1) + N(1, 2) + N(2, 1) + 2.0f * N(2, 2);
        h0 = c0 / twoE;
        h1 = c1 / twoE;
        h2 = c2 / twoE;
        h3 = c3 / twoE;
    }
    return {h0, h1, h2, h3};
}

Vector<float> EstimateHaplotypeFreq(const GenotypeMatrix& genotypes, int row1, int row2) {
    const std::array<float, 4> h =
        HaplotypeFreqFromCounts(CountGenotypePairs(genotypes, row1, row2));
    Vector<float> out(4, 0.0f);
    for (int k = 0; k < 4; ++k) out[k] = h[k];
    return out;
}

int LDIndex(const std::array<float, 4>& h) {
    const float p0 = 100.0f * h[0];
    const float p1 = 100.0f * h[1];
    const float p2 = 100.0f * h[2];
    // Frequencies lie in [0, 1] up to rounding; a pair whose estimate is not a number has no
    // entry, and the bound keeps the int arithmetic from overflowing.
    const auto inRange = [](float p) { return p >= 0.0f && p < 1000.0f; };
    if (!inRange(p0) || !inRange(p1) || !inRange(p2)) return -1;
    return 10000 * static_cast<int>(p0) + 100 * static_cast<int>(p1) + static_cast<int>(p2) - 1;
}

}  // namespace arraycnv
