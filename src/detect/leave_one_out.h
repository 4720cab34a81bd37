#ifndef ARRAYCNV_DETECT_LEAVE_ONE_OUT_H
#define ARRAYCNV_DETECT_LEAVE_ONE_OUT_H

#include "containers/matrix.h"
#include "containers/vector.h"
#include "detect/local_search.h"

namespace arraycnv {

// Stored segment score of x over first..last (at least 2 markers) without its highest value
// (the first of equal highest): the float sum of the others from first upward times
// SegmentWeight(L - 1), stored as segment tables store scores (not a number: 0).
int LeaveOneOutScore(const Vector<float>& x, int first, int last);

// The deletion rows (column 2 the stored score) that do not rest on one extreme marker: a
// reported row of 2 markers or more stays only when its leave-one-out score of negatedLrr
// reaches 4. Other rows stay; order and columns are kept.
Matrix<int> DropExtremeMarkerDeletions(const Matrix<int>& table, const Vector<float>& negatedLrr);

// The duplication rows that do not rest on one extreme marker: a reported row of 2 markers or
// more stays only when the combined score of its leave-one-out LRR score (L - 1 markers) and
// the BAF evidence of all its markers reaches 4; without BAF evidence the LRR score alone
// decides. Other rows stay; order and columns are kept.
Matrix<int> DropExtremeMarkerDuplications(const Matrix<int>& table, const Vector<float>& lrr,
                                          LocalDuplicationSearch& search);

}  // namespace arraycnv

#endif
