#ifndef ARRAYCNV_MOSAIC_CENTROMERES_H
#define ARRAYCNV_MOSAIC_CENTROMERES_H

#include <optional>
#include <string_view>

namespace arraycnv {

// The human genome builds whose centromere positions the mosaic caller knows.
enum class GenomeBuild { GRCh37, GRCh38 };

// "GRCh37" (also "hg19") or "GRCh38" (also "hg38"), case-insensitive; nothing for any other text.
std::optional<GenomeBuild> ParseGenomeBuild(std::string_view text);

// The build's name as ParseGenomeBuild reads it back: "GRCh37" or "GRCh38".
const char* GenomeBuildName(GenomeBuild build);

// The border between the short (p) and long (q) arm of chromosome label (N, chrN, X, Y or
// chrX, chrY; 1 <= N <= 22) in base pairs: the end of the last p band of the build's cytogenetic
// map. 0 for a label the table does not hold.
int CentromerePosition(GenomeBuild build, std::string_view label);

}  // namespace arraycnv

#endif
