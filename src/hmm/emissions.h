#ifndef ARRAYCNV_HMM_EMISSIONS_H
#define ARRAYCNV_HMM_EMISSIONS_H

#include <array>
#include <vector>

#include "hmm/copy_states.h"
#include "hmm/hmm_markers.h"
#include "hmm/sample_noise.h"

namespace arraycnv {

// Log emission of every state at each marker of one range, marker-major.
using StateValues = std::array<double, kStates>;

// Writes the log emissions (LRR term plus BAF term) of markers [begin, end) of lrr and baf
// (genome-wide, raw as read), given the sample's noise, to out[0 .. end - begin).
void LogEmissions(const HmmMarkers& markers, const SampleNoise& noise, const float* lrr,
                  const float* baf, int begin, int end, StateValues* out);

}  // namespace arraycnv

#endif
