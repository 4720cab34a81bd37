#ifndef ARRAYCNV_MODEL_REFERENCE_STREAMS_H
#define ARRAYCNV_MODEL_REFERENCE_STREAMS_H

#include <cstdint>

namespace arraycnv {

// The random streams a reference build seeds its parts from, so that changing one part's
// size leaves the others' numbers alone. The numbers are part of what a build's --seed
// means: the simulator rebuilds the training panel's founders from kFounders.
enum class ReferenceStream : std::uint64_t {
    kMap = 1,
    kFounders = 2,
    kPanel = 3,
    kPanelChoice = 4,
    kNullSamples = 5,
    kRobustNullSamples = 6,  // the --hmm calibration's null samples of rougher noise
    kGcLandscape = 7,
};

// The seed of one part of the build seeded with seed: the first number of the part's stream.
std::uint64_t ReferenceStreamSeed(std::uint64_t seed, ReferenceStream stream);

}  // namespace arraycnv

#endif
