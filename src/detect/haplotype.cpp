#include "detect/haplotype.h"

namespace arraycnv {

// Cloned for processors with a population-count instruction, which baseline x86-64 lacks.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
void CountFromMasks(const std::uint64_t* first, const std::uint64_t* second, int words,
                    GenotypePairCounts& counts) {
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            int n = 0;
            for (int w = 0; w < words; ++w)
                n += __builtin_popcountll(first[a * words + w] & second[b * words + w]);
            counts.n[a][b] = n;
        }
    }
}

GenotypePairCounts CountGenotypePairs(const GenotypeMatrix& genotypes, int row1, int row2) {
    GenotypePairCounts counts;
    CountFromMasks(genotypes.row(row1), genotypes.row(row2), genotypes.words(), counts);
    return counts;
}

namespace {

// Tables estimated side by side, one lane each (GCC vector extension; on plain x86-64 two
// SSE registers, whose independent divisions overlap). Lane operations are the IEEE float
// operations of one table.
constexpr int kLanes = 8;
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));

// The EM estimate, written once for a float (one table) and for Lanes (kLanes tables), so
// that both run exactly the same float operations in the same order. n holds the counts as
// floats, twoE twice the number of counted samples.
template <typename F>
void EstimateFromCounts(const F (&n)[3][3], const F& twoE, F (&h)[4]) {
    F h0 = h[0], h1 = h[1], h2 = h[2], h3 = h[3];
    for (int iteration = 0; iteration < 10; ++iteration) {
        // A double heterozygote is split between the phases A-A/B-B and A-B/B-A.
        const F d = h0 * h3 + h1 * h2;
        const F w0 = h0 * h3 / d;
        const F w1 = h1 * h2 / d;
        const F c0 = 2.0f * n[0][0] + n[0][1] + n[1][0] + w0 * n[1][1];
        const F c1 = n[0][1] + 2.0f * n[0][2] + w1 * n[1][1] + n[1][2];
        const F c2 = n[1][0] + w1 * n[1][1] + 2.0f * n[2][0] + n[2][1];
        const F c3 = w0 * n[1][1] + n[1][2] + n[2][1] + 2.0f * n[2][2];
        h0 = c0 / twoE;
        h1 = c1 / twoE;
        h2 = c2 / twoE;
        h3 = c3 / twoE;
    }
    h[0] = h0, h[1] = h1, h[2] = h2, h[3] = h3;
}

int CountedSamples(const GenotypePairCounts& counts) {
    int samples = 0;
    for (const auto& row : counts.n)
        for (int v : row) samples += v;
    return samples;
}

}  // namespace

std::array<float, 4> HaplotypeFreqFromCounts(const GenotypePairCounts& counts) {
    float n[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) n[a][b] = static_cast<float>(counts.n[a][b]);
    float h[4] = {0.25f, 0.25f, 0.25f, 0.25f};
    EstimateFromCounts(n, 2.0f * static_cast<float>(CountedSamples(counts)), h);
    return {h[0], h[1], h[2], h[3]};
}

void HaplotypeFreqFromCounts(std::span<const GenotypePairCounts> counts,
                             std::span<std::array<float, 4>> out) {
    const std::size_t total = counts.size();
    std::size_t begin = 0;
    for (; begin + kLanes <= total; begin += kLanes) {
        Lanes n[3][3], twoE, h[4];
        for (int lane = 0; lane < kLanes; ++lane) {
            const GenotypePairCounts& table = counts[begin + lane];
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) n[a][b][lane] = static_cast<float>(table.n[a][b]);
            twoE[lane] = 2.0f * static_cast<float>(CountedSamples(table));
        }
        for (Lanes& v : h) v = Lanes{} + 0.25f;
        EstimateFromCounts(n, twoE, h);
        for (int lane = 0; lane < kLanes; ++lane)
            for (int k = 0; k < 4; ++k) out[begin + lane][k] = h[k][lane];
    }
    for (; begin < total; ++begin) out[begin] = HaplotypeFreqFromCounts(counts[begin]);
}

Vector<float> EstimateHaplotypeFreq(const GenotypeMatrix& genotypes, int row1, int row2) {
    const std::array<float, 4> h = HaplotypeFreqFromCounts(
        CountGenotypePairs(genotypes, row1, row2));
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
