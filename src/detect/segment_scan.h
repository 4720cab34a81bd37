#ifndef ARRAYCNV_DETECT_SEGMENT_SCAN_H
#define ARRAYCNV_DETECT_SEGMENT_SCAN_H

#include <cmath>

#include "containers/matrix.h"
#include "containers/vector.h"

namespace arraycnv {

// 1/sqrt(L) computed in double precision and rounded to float (any L >= 1).
float SegmentWeight(int L);

// sqrt(L) of a marker count, taken on L converted to float and then to double: the factor of
// the detectors' per-marker mean bounds and of the combined duplication score.
inline double MarkerCountRoot(int L) {
    return std::sqrt(static_cast<double>(static_cast<float>(L)));
}

// A score stored in a segment table: trunc(1e6f * score) in single precision; scores whose
// 10^6-fold exceeds INT_MAX are stored as 2147483647 (and below INT_MIN as INT_MIN).
int StoreScore(float score);

// A stored score turned back into a score: (float)v / 1e6f.
float StoredScore(int v);

// Segment scan: rows (first, last, stored score) of disjoint windows of high signal, in
// order of first marker; windows of 1..maxLen-1 markers; rows shorter than minLen dropped.
Matrix<int> DetectSegment(const Vector<float>& signal, int minLen, int maxLen);

// The same scan over the n values starting at signal (a stretch of a longer signal).
Matrix<int> DetectSegment(const float* signal, int n, int minLen, int maxLen);

}  // namespace arraycnv

#endif
