#ifndef ARRAYCNV_CONVERT_MAP_CONTIGS_H
#define ARRAYCNV_CONVERT_MAP_CONTIGS_H

#include <string>
#include <vector>

namespace arraycnv {

// A chromosome of the marker map and the position of its last marker.
struct MapContig {
    int chr = 0;  // store/chromosome_number.h
    long long lastPosition = 0;
};

// The autosomes that hold markers in the map at mapPath, as the caller reads it, in number
// order, then X and Y where the reference keeps markers of them beside the map: the order of
// the VCF's contigs and of the BED's lines. Throws InputError as the map readers do.
std::vector<MapContig> MapContigs(const std::string& mapPath);

// The chromosome numbers of contigs, in their order.
std::vector<int> ChromosomesOf(const std::vector<MapContig>& contigs);

}  // namespace arraycnv

#endif
