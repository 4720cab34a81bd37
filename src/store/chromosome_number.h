#ifndef ARRAYCNV_STORE_CHROMOSOME_NUMBER_H
#define ARRAYCNV_STORE_CHROMOSOME_NUMBER_H

#include <string>
#include <string_view>

namespace arraycnv {

// Chromosome numbers as the tools' files carry them: autosomes 1 to kMostAutosomes (a human
// map has 22, a dog map 38), then X and Y under numbers of their own that sort after every
// autosome and never meet an autosome's, whatever the species.
inline constexpr int kMostAutosomes = 99;
// Autosomes of the classic reference (./configfile), and of a synthesised human map.
inline constexpr int kClassicAutosomes = 22;
inline constexpr int kChromosomeX = 100;
inline constexpr int kChromosomeY = 101;

inline bool IsSexChromosome(int chr) { return chr == kChromosomeX || chr == kChromosomeY; }

// The number of a chromosome label of a results or truth file: N or chrN for an autosome
// (1 <= N <= kMostAutosomes, plain decimal), X, chrX, Y or chrY; 0 for anything else.
int ChromosomeNumberOfLabel(std::string_view label);

// The label without a prefix: "7", "X" or "Y".
std::string ChromosomeText(int chr);

}  // namespace arraycnv

#endif
