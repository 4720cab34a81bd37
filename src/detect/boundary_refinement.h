#ifndef ARRAYCNV_DETECT_BOUNDARY_REFINEMENT_H
#define ARRAYCNV_DETECT_BOUNDARY_REFINEMENT_H

#include "containers/matrix.h"
#include "containers/vector.h"
#include "detect/local_search.h"

namespace arraycnv {

// How far (in markers) a row's ends may move outward.
inline constexpr int kRefineReach = 100;

// Markers lo..hi (inclusive) that a row may take in.
struct Stretch {
    int lo;
    int hi;
};

// Stretch of a one-copy deletion first..last: the run of non-heterozygous markers holding it,
// widened on each side across one isolated heterozygous marker into the next run.
Stretch OneCopyStretch(const Vector<float>& baf, int first, int last);

// The per-marker mean bound a detector puts on its rows' stored scores.
enum class MeanBound {
    kAtMostTen,  // one-copy deletions: score <= 10 sqrt(L)
    kAboveTen,   // homozygous deletions: score > sqrt(L) 10
    kNone,       // duplications
};

// Score of the window a..b of signal x: the float sum from a upward times SegmentWeight(L).
float WindowScore(const float* x, int a, int b);

// A row's best window and its (float) window score.
struct RefinedWindow {
    int first;
    int last;
    float score;
};

// Best window sharing a marker with the row first..last: ends within kRefineReach outside the
// row and inside stretch, at least minLen markers, each added end block averaging at least
// half the row's mean, passing bound. Ties keep the row, then the smallest start, then the
// shortest window.
RefinedWindow BestWindow(const Vector<float>& x, int first, int last, Stretch stretch, int minLen,
                         MeanBound bound);

// Boundary stage of one table. Keeps the rows the results writer reports, moves each to its
// best window and then keeps, by score, the rows sharing no marker with a stronger one, in order
// of first marker. negatedLrr is the deletion signal; lrr the duplication signal.
Matrix<int> RefineOneCopyDeletions(const Matrix<int>& table, const Vector<float>& negatedLrr,
                                   const Vector<float>& baf, int minLen);
Matrix<int> RefineHomozygousDeletions(const Matrix<int>& table, const Vector<float>& negatedLrr,
                                      int minLen);
// A moved duplication keeps its move only when the combined score on its new window does
// not fall below its old duplication score (a window without BAF evidence keeps the higher
// of its new LRR score and its old duplication score).
Matrix<int> RefineDuplications(const Matrix<int>& table, const Vector<float>& lrr, int minLen,
                               LocalDuplicationSearch& search);

}  // namespace arraycnv

#endif
