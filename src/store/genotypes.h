#ifndef ARRAYCNV_STORE_GENOTYPES_H
#define ARRAYCNV_STORE_GENOTYPES_H

#include <array>
#include <cstdint>

#include "containers/matrix.h"

namespace arraycnv {

// Number of training samples in a genotype panel row.
inline constexpr int kPanelSize = 300;

// Genotype codes are kept one byte each: 0, 1, 2 copies of the B allele; every other code
// read from a file is the same missing call, kept as kMissingGenotype.
inline constexpr std::uint8_t kMissingGenotype = 3;
using GenotypeMatrix = Matrix<std::uint8_t>;

inline bool IsCalled(std::uint8_t code) { return code <= 2; }

// One matrix per chromosome number (slot 0 unused): row i is marker index i, kPanelSize columns.
using ChromosomeGenotypes = std::array<GenotypeMatrix, 23>;

}  // namespace arraycnv

#endif
