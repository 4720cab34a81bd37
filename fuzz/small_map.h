#ifndef ARRAYCNV_FUZZ_SMALL_MAP_H
#define ARRAYCNV_FUZZ_SMALL_MAP_H

#include "store/intensity.h"

namespace arraycnv::fuzz {

// A store holding a small marker map: rs1 .. rs30 spread over chromosomes 1, 2 and 22, with
// cn1 and cn2 among them and rs7 listed twice, for the readers that place values by name.
const Intensity& SmallMapStore();

}  // namespace arraycnv::fuzz

#endif
