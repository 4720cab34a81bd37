#ifndef ARRAYCNV_STORE_CHROMOSOME_NAME_H
#define ARRAYCNV_STORE_CHROMOSOME_NAME_H

#include <string>

#include "store/chromosome_number.h"

namespace arraycnv {

// Text before the chromosome number in every file and picture the companion tools write
// (BED, VCF contigs, plot titles), so that their intervals meet in bedtools and browsers.
inline constexpr const char* kDefaultChrPrefix = "chr";

// The name of chromosome chr in the tools' output: prefix followed by the number (or X, Y).
inline std::string ChromosomeName(int chr, const std::string& prefix = kDefaultChrPrefix) {
    return prefix + ChromosomeText(chr);
}

}  // namespace arraycnv

#endif
