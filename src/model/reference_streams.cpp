/*
 * Gives each part of a build its own seed from one build seed.
 */
#include "model/reference_streams.h"

#include "model/rng.h"

namespace arraycnv {

std::uint64_t ReferenceStreamSeed(std::uint64_t seed, ReferenceStream stream) {
    return Rng::ForStream(seed, static_cast<std::uint64_t>(stream)).next();
}

}  // namespace arraycnv
