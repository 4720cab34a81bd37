#ifndef ARRAYCNV_DETECT_DELETION_H
#define ARRAYCNV_DETECT_DELETION_H

#include "containers/matrix.h"
#include "containers/vector.h"

namespace arraycnv {

// BAF strictly inside (0.3, 0.7), compared on the value widened to double. Both tests are
// always made (& rather than &&), which lets per-marker loops run without a branch.
inline bool IsHeterozygous(float baf) {
    const double b = baf;
    return (b > 0.3) & (b < 0.7);
}

// Homozygous runs (first, last, count) of at least minLen markers, closed by a heterozygous
// marker or by the chromosome's end.
Matrix<int> CountIntervalsForOneCopyDeletionSingleSubject(const Vector<float>& baf, int minLen);

// The deletion detectors' per-marker mean bounds on a score s of L markers: a one-copy row
// keeps s <= kDeletionMeanLimit sqrt(L), a homozygous row needs s > sqrt(L) limit (in double).
bool WithinOneCopyMeanLimit(double s, int L);
bool AboveHomozygousMeanLimit(double s, int L, double limit);

// One-copy deletions: rows (first, last, stored score, 0) with mean negated LRR at most 10.
Matrix<int> DetectDeletionSingleSubject(const Vector<float>& lrr, const Vector<float>& baf,
                                        int minLen, int maxLen);

// Homozygous deletions: rows (first, last, stored score) with mean negated LRR above threshold.
Matrix<int> DetectHomozygousDeletionSingleSubject(const Vector<float>& lrr, int minLen, int maxLen,
                                                  float threshold);

}  // namespace arraycnv

#endif
