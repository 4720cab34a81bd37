#ifndef ARRAYCNV_SIMULATE_CALLER_MARKERS_H
#define ARRAYCNV_SIMULATE_CALLER_MARKERS_H

#include <string>

#include "model/marker_map.h"

namespace arraycnv {

// Reads the map file at path as the caller does (by the naming rule names) and throws InputError,
// naming the file and the first chromosome and marker where they part, unless the caller's markers
// are map's, chromosome by chromosome in the same order. Truth rows carry marker indices within the
// chromosome; only then are they the indices of the caller's results.
void CheckCallerReadsMapAlike(const std::string& path, const MarkerMap& map,
                              MarkerNamingRule names = MarkerNamingRule::Classic);

}  // namespace arraycnv

#endif
