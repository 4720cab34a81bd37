#ifndef ARRAYCNV_NORMALISE_LRR_GAP_FILL_H
#define ARRAYCNV_NORMALISE_LRR_GAP_FILL_H

#include "containers/vector.h"
#include "store/missing_lrr.h"

namespace arraycnv {

// Centres every good LRR value (above -100) on med and fills each run of missing values
// (below -100): between two good values with their centred mean, at either end of the
// genome with the nearest good value, centred. A run with no good value after it is kept.
void FillAndCentreLrr(Vector<float>& lrr, float med);

}  // namespace arraycnv

#endif
