#ifndef ARRAYCNV_BUILDER_MODEL_TABLES_H
#define ARRAYCNV_BUILDER_MODEL_TABLES_H

#include "containers/matrix.h"
#include "containers/vector.h"
#include "model/signal_model.h"
#include "store/model_table_shapes.h"

namespace arraycnv {

// Value of an LD entry that no haplotype triple defines; the caller reads it as 0.
inline constexpr float kNoLdEntry = -2.0f;

// BAF z-scores, kBafRows x kFrequencyColumns: the log-likelihood ratio of copy number 3
// against 2 of each BAF row, standardised to mean 0 and variance 1 under copy number 2.
Matrix<float> ZScoreTable(const SignalModel& model);

// Non-centrality per frequency column: the mean of zScores' column under copy number 3.
Vector<float> NcpBafMean(const SignalModel& model, const Matrix<float>& zScores);

// Correlation of the z-scores of two neighbouring markers per binned haplotype-frequency
// triple (h0, h1, h2), kLdTableSize entries; kNoLdEntry where no triple defines one.
Vector<float> CorLdTable(const SignalModel& model, const Matrix<float>& zScores);

// kSegmentTableRows x kScoreSteps: row L - 1, column i is the standard normal upper tail at
// 4 + i / 100, the same for every row.
Matrix<float> SegmentTailTable();

}  // namespace arraycnv

#endif
