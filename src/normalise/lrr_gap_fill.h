#ifndef ARRAYCNV_NORMALISE_LRR_GAP_FILL_H
#define ARRAYCNV_NORMALISE_LRR_GAP_FILL_H

#include <cmath>

#include "containers/vector.h"

namespace arraycnv {

// LRR values below this are missing; a value equal to it is neither missing nor good.
inline constexpr float kMissingLrrBound = -100.0f;

// A value the sample's figures may use: above the missing bound and finite.
inline bool IsUsableLrr(float v) { return v > kMissingLrrBound && std::isfinite(v); }

// Centres every good LRR value (above -100) on med and fills each run of missing values
// (below -100): between two good values with their centred mean, at either end of the
// genome with the nearest good value, centred. A run with no good value after it is kept.
void FillAndCentreLrr(Vector<float>& lrr, float med);

}  // namespace arraycnv

#endif
