#ifndef ARRAYCNV_DETECT_LOCAL_SEARCH_H
#define ARRAYCNV_DETECT_LOCAL_SEARCH_H

#include <cstdint>
#include <unordered_map>

#include "containers/matrix.h"
#include "containers/vector.h"
#include "detect/block_inverse.h"
#include "detect/duplication_window.h"
#include "store/genotypes.h"

namespace arraycnv {

// Longest sub-segment the local search considers (its inverse-root table ends there).
inline constexpr int kMaxLocalSearchLength = 20;

// BAF terms of a block of markers with non-centralities u, z-scores a and inverse LD matrix
// M: f = (float)sqrt((double)u'Mu) and e = (a'Mu) / f in float (not a number when f is 0).
struct BafTerms {
    float f;
    float e;
};

// Combined duplication score of BAF terms (ef = e * f, ff = f * f, float products) and an LRR
// statistic zLrr of L markers: (float)((double)ef + (double)zLrr * lrrShift * sqrt(L)) divided
// in double by sqrt((double)ff + lrrShift * lrrShift * L), rounded to float; sqrt(L) of (float)L.
float CombinedDuplicationScore(float ef, float ff, float zLrr, double lrrShift, int L);

// Best sub-segment of a local search: marker indices and stored scores (trunc 10^6 x, clamped
// as segment tables store scores) of its LRR statistic and combined score.
struct LocalSearchResult {
    int first;
    int last;
    int lrrScore;
    int score;
};

// The local duplication search and the BAF evidence of one chromosome of one sample. Keeps
// its scratch and the pair correlations of the last window between calls, so one object
// serves a whole detector call; not shared between threads.
class LocalDuplicationSearch {
public:
    // Throws std::invalid_argument when the signals, frequencies and panel rows do not cover
    // the same markers or a model table has the wrong size.
    LocalDuplicationSearch(const Vector<float>& baf, const Vector<float>& lrr,
                           const DuplicationTables& tables);

    // Best sub-segment of minLen..maxLen markers, by combined score, in the segment first..last
    // widened by 10 markers on each side (never the widened window's last marker); (ws, ws, 0,
    // 0) when none scores. Throws std::invalid_argument unless 1 <= minLen, maxLen <= 20 and
    // 0 <= first <= last < marker count.
    LocalSearchResult search(int first, int last, int minLen, int maxLen, double lrrShift);

    // BAF terms of exactly the markers a..b (inclusive), as the search computes them for that
    // block. Throws std::invalid_argument unless 0 <= a <= b < marker count. The terms of a
    // block asked for before are given again without recomputing them: a refined call's block
    // is asked for by the refinement and again by the single-marker test.
    BafTerms bafTerms(int a, int b);

private:
    const Vector<float>& lrr_;
    std::unordered_map<std::uint64_t, BafTerms> knownTerms_;  // by a << 32 | b
    DuplicationWindow window_;
    BlockInverse inverse_;
};

// One local search (see LocalDuplicationSearch::search) as a 4-value vector (first, last,
// stored LRR statistic, stored combined score).
Vector<int> SearchLocallyForDuplication(const Vector<float>& baf, const Vector<float>& lrr,
                                        int first, int last, const GenotypeMatrix& genotypes,
                                        int minLen, int maxLen, const Vector<float>& popBAF,
                                        const Matrix<float>& zScoreTable,
                                        const Vector<float>& ncpBAFMean, double lrrShift,
                                        const Vector<float>& corLDStd);

}  // namespace arraycnv

#endif
