#ifndef ARRAYCNV_STORE_MISSING_LRR_H
#define ARRAYCNV_STORE_MISSING_LRR_H

namespace arraycnv {

// The LRR the sample reader stores for a map marker its file gives no value.
inline constexpr float kMissingLrr = -1000.0f;

// LRR values below this are missing, whether the reader's code or a file's own value; a value
// equal to it is neither missing nor good.
inline constexpr float kMissingLrrBound = -100.0f;

// An LRR that normalisation fills from its neighbours: strictly below the bound (NaN is not).
inline bool IsMissingLrr(float v) { return v < kMissingLrrBound; }

// An LRR that normalisation centres and that may fill a missing run: strictly above the bound
// (NaN is not).
inline bool IsGoodLrr(float v) { return v > kMissingLrrBound; }

// Exactly the reader's missing code: raw signals, before normalisation, hold it wherever the
// sample gave no value, while a file's own low value is kept as read.
inline bool IsMissingLrrCode(float v) { return v == kMissingLrr; }

}  // namespace arraycnv

#endif
