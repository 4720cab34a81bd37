#ifndef ARRAYCNV_DETECT_HAPLOTYPE_H
#define ARRAYCNV_DETECT_HAPLOTYPE_H

#include <array>
#include <cstdint>
#include <span>

#include "containers/vector.h"
#include "store/genotypes.h"

namespace arraycnv {

// Genotype table of a marker pair: n[a][b] panel samples with code a at the first marker and
// code b at the second, over the samples called at both.
struct GenotypePairCounts {
    int n[3][3] = {};
};

// Counts the genotype pairs of panel rows row1 (first marker) and row2 (second marker).
GenotypePairCounts CountGenotypePairs(const GenotypeMatrix& genotypes, int row1, int row2);

// The same count from two rows' code masks (codes 0, 1, 2 of `words` words each, as a
// GenotypeMatrix row holds them).
void CountFromMasks(const std::uint64_t* first, const std::uint64_t* second, int words,
                    GenotypePairCounts& counts);

// Two-marker haplotype frequencies (A-A, A-B, B-A, B-B; allele B is the one code 2 counts)
// from a genotype table: 10 single-precision EM iterations from 0.25 each. Not a number when
// no sample is counted or one marker shows a single allele.
std::array<float, 4> HaplotypeFreqFromCounts(const GenotypePairCounts& counts);

// HaplotypeFreqFromCounts of many genotype tables (out[i] from counts[i]; out as long as
// counts), bit for bit the same, several tables at once.
void HaplotypeFreqFromCounts(std::span<const GenotypePairCounts> counts,
                             std::span<std::array<float, 4>> out);

// Haplotype frequencies of panel rows row1 and row2 over all panel samples (4 values).
Vector<float> EstimateHaplotypeFreq(const GenotypeMatrix& genotypes, int row1, int row2);

// Index into the LD correlation table: 10000 trunc(100 h0) + 100 trunc(100 h1) +
// trunc(100 h2) - 1, products in single precision; -1 when a frequency is not a number
// (or far outside [0, 1]).
int LDIndex(const std::array<float, 4>& h);

}  // namespace arraycnv

#endif
