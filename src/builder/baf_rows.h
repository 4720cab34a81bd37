#ifndef ARRAYCNV_BUILDER_BAF_ROWS_H
#define ARRAYCNV_BUILDER_BAF_ROWS_H

#include <vector>

#include "model/signal_model.h"
#include "store/model_table_shapes.h"

namespace arraycnv {

// Frequency that stands for column c: the centre of its bin, (c + 1.5) / 100.
double ColumnFrequency(int c);

// Column the caller reads for population frequency p: trunc(100 p) - 1 with the product in
// single precision, clamped to 0..98.
int FrequencyColumn(double p);

// Probability of each BAF row (kBafRows values) for a marker of `copies` copies (1..4), of
// which bAlleles carry B: (1 - outliers) x clipped normal around bAlleles / copies plus
// outliers x uniform on [0, 1]; copies 0 gives the uniform alone.
std::vector<double> BafRowProbabilities(const SignalModel& model, int copies, int bAlleles);

// Probability of each BAF row at `copies` copies for a marker of B-allele frequency p, the
// copies' alleles drawn in Hardy-Weinberg proportions.
std::vector<double> BafRowMixture(const SignalModel& model, int copies, double p);

}  // namespace arraycnv

#endif
