#ifndef ARRAYCNV_MODEL_GC_WAVE_H
#define ARRAYCNV_MODEL_GC_WAVE_H

#include <vector>

#include "reference_folder/gc_model.h"

namespace arraycnv {

// The shape of a GC-driven genomic wave, per marker: tanh(0.8 z1 + 0.6 z2), where z1 and z2
// are the first two GC columns with spread, standardised to mean 0 and SD 1 (with one such
// column: tanh(z1)); 0 where a marker lacks a column. A sample's wave is its amplitude times
// this.
std::vector<float> GcWaveShape(const GcCovariates& gc);

}  // namespace arraycnv

#endif
