#ifndef ARRAYCNV_NORMALISE_NORMALIZATION_H
#define ARRAYCNV_NORMALISE_NORMALIZATION_H

#include "containers/vector.h"

namespace arraycnv {

// Normalises one sample's genome-wide signals in place: fills missing LRR (below -100) from
// its neighbours, centres it on its median and replaces it by rank normal scores (values
// beyond c robust SDs are divided by the SD instead); recentres the heterozygous BAF band on
// 0.5. Returns (raw LRR lower median, robust raw LRR SD). lrr must not be empty.
Vector<float> NormalizeSample(Vector<float>& lrr, Vector<float>& baf, int c);

// Robust spread of x about m: sqrt(median((x - m)^2) / 0.4549), or 1 when that is 0.
float stand1(Vector<float> x, float m);

// Mean of the values inside the heterozygous band (NaN when there is none).
float BAFMean(const Vector<float>& b);

// Standard normal quantile by Winitzki's inverse-error-function approximation.
double qnorm(double p);

}  // namespace arraycnv

#endif
