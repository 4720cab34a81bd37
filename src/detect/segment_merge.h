#ifndef ARRAYCNV_DETECT_SEGMENT_MERGE_H
#define ARRAYCNV_DETECT_SEGMENT_MERGE_H

#include "containers/matrix.h"
#include "containers/vector.h"

namespace arraycnv {

// Grouping for the one-copy deletion detector: at most one region spanning the candidates
// scoring above 5.16.
Matrix<int> MergeShortSegments(const Matrix<int>& candidates);

// Scan, group with MergeShortSegments and re-scan each region (windows up to its length - 1).
Matrix<int> DetectSegment_Merge(const Vector<float>& signal, int minLen, int maxLen);

// The same over the n values starting at signal.
Matrix<int> DetectSegment_Merge(const float* signal, int n, int minLen, int maxLen);

// Grouping for the homozygous deletion detector: candidates with mean above 1.8 joined across
// gaps below gapLimit and padded (+5 closed regions, +20 the last, capped at n - 1).
Matrix<int> MergeShortSegments_old(const Matrix<int>& candidates, int gapLimit, int n);

// Scan, group with MergeShortSegments_old, re-scan regions longer than maxLen.
// Regions of at most maxLen markers are kept unscanned: with a lone candidate that candidate's
// own row, otherwise the region's own segment score (its sum times SegmentWeight(length)).
Matrix<int> DetectSegment_Merge_old(const Vector<float>& signal, int minLen, int maxLen,
                                    int gapLimit);

// The same over the n values starting at signal.
Matrix<int> DetectSegment_Merge_old(const float* signal, int n, int minLen, int maxLen,
                                    int gapLimit);

}  // namespace arraycnv

#endif
