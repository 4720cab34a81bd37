#ifndef ARRAYCNV_CONVERT_GENOME_FILE_H
#define ARRAYCNV_CONVERT_GENOME_FILE_H

#include <string>
#include <vector>

#include "convert/map_contigs.h"
#include "formats/results_file.h"

namespace arraycnv {

// The bedtools genome file of a BED (`bedtools intersect -sorted -g`): one
// "chrPrefix + chromosome<TAB>length" line per chromosome of the map and of the rows, in
// chromosome number order (BedText's and the VCF contigs' order). The length is the
// chromosome's last marker position in the map, or the end of its last call when that lies
// beyond (a chromosome the map lacks, or no map: contigs empty).
std::string GenomeText(const std::vector<ResultRow>& rows, const std::vector<MapContig>& contigs,
                       const std::string& chrPrefix);

// The genome file beside a BED: "calls.bed" gives "calls.genome", another name gets
// ".genome" added.
std::string GenomePathOf(const std::string& bedPath);

}  // namespace arraycnv

#endif
