#ifndef ARRAYCNV_HMM_COPY_STATES_H
#define ARRAYCNV_HMM_COPY_STATES_H

namespace arraycnv {

// The hidden states, in the order that breaks ties (lower index first): copy numbers 0, 1 and
// 2, two copies with one allele lost (LOH), copy numbers 3 and 4.
enum CopyState { kCN0, kCN1, kCN2, kLOH, kCN3, kCN4 };
inline constexpr int kStates = 6;

// The five copy numbers' LRR means and sds (0..4); LOH uses copy number 2's.
inline constexpr double kLrrMean[5] = {-3.53, -0.66, 0.0, 0.40, 0.68};
inline constexpr double kLrrSd[5] = {1.33, 0.28, 0.16, 0.21, 0.19};

// Copy number of each state's LRR.
inline constexpr int kStateCopies[kStates] = {0, 1, 2, 2, 3, 4};

}  // namespace arraycnv

#endif
