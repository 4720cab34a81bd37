#ifndef ARRAYCNV_DETECT_DUPLICATION_H
#define ARRAYCNV_DETECT_DUPLICATION_H

#include "containers/matrix.h"
#include "containers/vector.h"
#include "store/genotypes.h"

namespace arraycnv {

// Duplications of one chromosome: rows (first, last, LRR stored score, duplication stored
// score). genotypes holds the chromosome's panel rows, popBAF its population frequencies.
Matrix<int> DetectDuplicationSingleSubjectWithoutHaplotype(
    const Vector<float>& lrr, const Vector<float>& baf, int minLen, int maxLen,
    const GenotypeMatrix& genotypes, const Vector<float>& popBAF, const Matrix<float>& zScoreTable,
    const Vector<float>& ncpBAFMean, const Vector<float>& corLDStd, float lrrShift,
    float searchThreshold);

}  // namespace arraycnv

#endif
