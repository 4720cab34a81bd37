/*
 * Runs the three detectors on one chromosome, then moves each table through boundary refinement
 * and the single-marker test. The refinement is the inner call, so the test judges the final
 * boundaries.
 */
#include "detect/refined_calling.h"

#include "detect/boundary_refinement.h"
#include "detect/leave_one_out.h"
#include "detect/local_search.h"

namespace arraycnv {

ChromosomeCalls CallChromosomeRefined(const Vector<float>& lrr, const Vector<float>& baf,
                                      int minLen, const ChromosomeReference& ref) {
    ChromosomeCalls calls = CallChromosome(lrr, baf, minLen, ref);
    // Deletions score the negated LRR, so that a lowered LRR counts positive.
    Vector<float> negatedLrr(lrr.dim(), 0.0f);
    for (int i = 0; i < lrr.dim(); ++i) negatedLrr[i] = -lrr[i];

    calls.oneCopy = DropExtremeMarkerDeletions(
        RefineOneCopyDeletions(calls.oneCopy, negatedLrr, baf, minLen), negatedLrr);
    calls.homozygous = DropExtremeMarkerDeletions(
        RefineHomozygousDeletions(calls.homozygous, negatedLrr, minLen), negatedLrr);
    // The search object is built only when there are duplications to refine. Refinement and test
    // share it, so BAF terms computed for a refined block are found again instead of being
    // recomputed.
    if (calls.duplication.num_rows() > 0) {
        const DuplicationTables tables{ref.genotypes, ref.popBAF, ref.zScoreTable, ref.ncpBAFMean,
                                       ref.corLDStd};
        LocalDuplicationSearch search(baf, lrr, tables);
        calls.duplication = DropExtremeMarkerDuplications(
            RefineDuplications(calls.duplication, lrr, minLen, search), lrr, search);
    }
    return calls;
}

}  // namespace arraycnv
