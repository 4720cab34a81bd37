#ifndef ARRAYCNV_DETECT_DUPLICATION_STAGES_H
#define ARRAYCNV_DETECT_DUPLICATION_STAGES_H

#include <functional>
#include <vector>

#include "containers/matrix.h"
#include "containers/vector.h"
#include "detect/local_search.h"

namespace arraycnv {

// One row of a duplication table: marker indices (inclusive) and stored scores of the LRR
// statistic and of the duplication evidence.
struct DuplicationRow {
    int first;
    int last;
    int lrrScore;
    int score;

    int length() const { return last - first + 1; }
    bool operator==(const DuplicationRow&) const = default;
};

// A first-scan row goes to the local search when ((double)searchThreshold + 0.2) * 10^6 is
// above its stored score (compared in double).
bool NeedsLocalSearch(int scanScore, float searchThreshold);

// A stored duplication score makes a strong candidate when, as a score widened to double,
// it exceeds 5.6 (5600000 does not, 5600001 does).
bool IsStrongDuplication(int score);

// Candidates of a first-scan table, in order. A row below the search bound is replaced by
// the local search's result, kept only when its stored score exceeds 4000000; the others are
// kept as (first, last, score, score).
std::vector<DuplicationRow> DuplicationCandidates(
    const Matrix<int>& scan, float searchThreshold,
    const std::function<LocalSearchResult(int first, int last)>& search);

// The strong candidates, in order.
std::vector<DuplicationRow> StrongCandidates(const std::vector<DuplicationRow>& candidates);

// Long regions of the strong candidates: one opens at a candidate of more than 15 markers
// and grows by each next candidate starting 0..15 markers after its current last marker.
std::vector<DuplicationRow> LongRegions(const std::vector<DuplicationRow>& strong);

// Re-scan of each long region's LRR (windows up to the region's length - 1): the segments
// whose mean is above 1.5 (score above 1.5 sqrt(len)), as (first, last, score, score).
std::vector<DuplicationRow> RefinedSegments(const Vector<float>& lrr, int minLen,
                                            const std::vector<DuplicationRow>& regions);

// Refined segments, then the strong candidates that intersect none of them. A candidate that
// intersects one gives the first such its score when both ends lie within 2 markers.
std::vector<DuplicationRow> AssembleDuplications(std::vector<DuplicationRow> refined,
                                                 const std::vector<DuplicationRow>& strong);

}  // namespace arraycnv

#endif
