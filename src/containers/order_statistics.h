#ifndef ARRAYCNV_CONTAINERS_ORDER_STATISTICS_H
#define ARRAYCNV_CONTAINERS_ORDER_STATISTICS_H

#include "containers/vector.h"

namespace arraycnv {

// Lower median: the value at 0-based position (n - 1) / 2 of v in ascending order (n >= 1).
float quickMedian(Vector<float> v);

// 0-based rank of every element of v; v is left sorted ascending. Equal values get distinct
// consecutive ranks in the arrangement of the tagged partition-exchange sort.
Vector<int> qrank(Vector<float>& v);

}  // namespace arraycnv

#endif
