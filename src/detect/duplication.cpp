/*
 * Scans one chromosome's LRR, rescores the weaker rows by a local search, keeps the strong
 * candidates, rescans the long regions they form and merges both sets into one table.
 */
#include "detect/duplication.h"

#include <vector>

#include "detect/duplication_stages.h"
#include "detect/local_search.h"
#include "detect/segment_scan.h"
#include "detect/table_rows.h"

namespace arraycnv {

Matrix<int> DetectDuplicationSingleSubjectWithoutHaplotype(
    const Vector<float>& lrr, const Vector<float>& baf, int minLen, int maxLen,
    const GenotypeMatrix& genotypes, const Vector<float>& popBAF, const Matrix<float>& zScoreTable,
    const Vector<float>& ncpBAFMean, const Vector<float>& corLDStd, float lrrShift,
    float searchThreshold) {
    const DuplicationTables tables{genotypes, popBAF, zScoreTable, ncpBAFMean, corLDStd};
    // One searcher for the whole chromosome: first-scan rows come in marker order, so each
    // window reuses the pair correlations of the one before.
    LocalDuplicationSearch searcher(baf, lrr, tables);
    const auto search = [&](int first, int last) {
        return searcher.search(first, last, minLen, maxLen, static_cast<double>(lrrShift));
    };
    // With a threshold of 5.8f, a scan row stored as 6000001 skips the search and carries its LRR
    // score in both columns; 6000000 is still searched.
    const std::vector<DuplicationRow> strong = StrongCandidates(
        DuplicationCandidates(DetectSegment(lrr, minLen, maxLen), searchThreshold, search));
    // Regions only choose where to rescan; strong is passed again so that candidates meeting no
    // refined segment survive. Those are appended last, so rows need not be in marker order.
    const std::vector<DuplicationRow> rows = AssembleDuplications(
        RefinedSegments(lrr, minLen, LongRegions(strong)), strong);

    TableRows<4> table;
    for (const DuplicationRow& row : rows)
        table.add({row.first, row.last, row.lrrScore, row.score});
    return table.table();
}

}  // namespace arraycnv
