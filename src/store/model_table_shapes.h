#ifndef ARRAYCNV_STORE_MODEL_TABLE_SHAPES_H
#define ARRAYCNV_STORE_MODEL_TABLE_SHAPES_H

namespace arraycnv {

// Rows of the BAF model tables: row i holds the BAF values b with trunc(1000 (b + 0.0001)) = i.
inline constexpr int kBafRows = 1001;
// Frequency columns of the BAF z-score table and entries of the NCP BAF mean: column c holds
// population frequencies in [(c + 1) / 100, (c + 2) / 100).
inline constexpr int kFrequencyColumns = 99;

// Entries of the LD correlation table: 101^3, indexed 10000 a + 100 b + c - 1; an index is
// valid when 0 <= index < kLdTableSize.
inline constexpr int kLdTableSize = 1030301;

// Score steps of the tail tables: step i stands for the score 4 + i / 100, i = 0..200.
inline constexpr int kScoreSteps = 201;
// Shape of the normal tail table: one row per segment length, one column per score step.
inline constexpr int kSegmentTableRows = 1000;

// p-value tables: one row per score step and one column per minimum CNV length 3..10.
inline constexpr int kPValueRows = kScoreSteps;
inline constexpr int kFirstMinLength = 3;
inline constexpr int kMinLengths = 8;

}  // namespace arraycnv

#endif
