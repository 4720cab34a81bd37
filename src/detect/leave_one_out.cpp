/*
 * Filters call tables so that a row cannot rest on one extreme marker. Both filters hand KeptRows
 * a predicate that passes rows below the report limit and one-marker rows untouched, and rescores
 * the others without their highest value. Deletions are judged on that signal score alone, while
 * duplications first join it with the BAF terms of the search object.
 */
#include "detect/leave_one_out.h"

#include <cmath>
#include <vector>

#include "detect/chromosome_calling.h"
#include "detect/detector_constants.h"
#include "detect/segment_scan.h"

namespace arraycnv {
namespace {

// The rows of table that keep accepts, in order, with all their columns.
template <typename Keep>
Matrix<int> KeptRows(const Matrix<int>& table, Keep keep) {
    std::vector<int> kept;
    for (int i = 0; i < table.num_rows(); ++i)
        if (keep(table[i])) kept.push_back(i);
    Matrix<int> out(static_cast<int>(kept.size()), table.num_cols(), 0);
    for (int k = 0; k < out.num_rows(); ++k)
        for (int c = 0; c < table.num_cols(); ++c)
            out[k][c] = table[kept[static_cast<std::size_t>(k)]][c];
    return out;
}

}  // namespace

int LeaveOneOutScore(const Vector<float>& x, int first, int last) {
    int highest = first;
    for (int k = first + 1; k <= last; ++k)
        if (x[k] > x[highest]) highest = k;
    // The rest is summed afresh because subtracting the highest value from a full float sum could
    // round differently.
    float sum = 0.0f;
    for (int k = first; k <= last; ++k)
        if (k != highest) sum += x[k];
    // last - first is the count of values left: markers 3..5 leave two, weighted by 1/sqrt(2). A
    // single marker would make this 0 times infinity, so both callers let such rows through first.
    return StoreScore(sum * SegmentWeight(last - first));
}

Matrix<int> DropExtremeMarkerDeletions(const Matrix<int>& table, const Vector<float>& negatedLrr) {
    return KeptRows(table, [&](const int* row) {
        if (!ReachesReportLimit(row[2]) || row[1] == row[0]) return true;
        return ReachesReportLimit(LeaveOneOutScore(negatedLrr, row[0], row[1]));
    });
}

Matrix<int> DropExtremeMarkerDuplications(const Matrix<int>& table, const Vector<float>& lrr,
                                          LocalDuplicationSearch& search) {
    return KeptRows(table, [&](const int* row) {
        if (!ReachesReportLimit(row[3]) || row[1] == row[0]) return true;
        const float lrrScore = StoredScore(LeaveOneOutScore(lrr, row[0], row[1]));
        const BafTerms terms = search.bafTerms(row[0], row[1]);
        float combined = CombinedDuplicationScore(terms.e * terms.f, terms.f * terms.f, lrrScore,
                                                  kDuplicationLrrShift, row[1] - row[0]);
        // Without informative markers (or with a singular LD block) only the LRR speaks.
        if (std::isnan(combined)) combined = lrrScore;
        return ReachesReportLimit(StoreScore(combined));
    });
}

}  // namespace arraycnv
