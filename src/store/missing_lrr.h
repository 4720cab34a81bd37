#ifndef ARRAYCNV_STORE_MISSING_LRR_H
#define ARRAYCNV_STORE_MISSING_LRR_H

#include <cmath>

namespace arraycnv {

// The LRR the sample reader stores for a map marker its file gives no value.
inline constexpr float kMissingLrr = -1000.0f;

// LRR values below this are missing, whether the reader's code or a file's own value. The
// bound itself is neither missing nor good: the rules below part exactly there and at NaN and
// infinities, and each stage keeps its own, as its outputs depend on it.
inline constexpr float kMissingLrrBound = -100.0f;

// An LRR that normalisation fills from its neighbours: strictly below the bound (NaN is not).
inline bool IsMissingLrr(float v) { return v < kMissingLrrBound; }

// An LRR that normalisation centres and that may fill a missing run, and that the genome
// overview draws: strictly above the bound (NaN is not).
inline bool IsGoodLrr(float v) { return v > kMissingLrrBound; }

// An LRR that the sample's quality figures and the GC fit use: good and finite.
inline bool IsUsableLrr(float v) { return IsGoodLrr(v) && std::isfinite(v); }

// An LRR that the window plot draws: at or above the bound, so neither missing nor NaN; the
// bound itself and +infinity are drawn.
inline bool IsPresentLrr(float v) { return v >= kMissingLrrBound; }

// A raw LRR that the likelihood caller reads: present and finite, the bound itself included.
inline bool IsPresentFiniteLrr(float v) { return IsPresentLrr(v) && std::isfinite(v); }

// Exactly the reader's missing code: raw signals, before normalisation, hold it wherever the
// sample gave no value, while a file's own low value is kept as read.
inline bool IsMissingLrrCode(float v) { return v == kMissingLrr; }

}  // namespace arraycnv

#endif
