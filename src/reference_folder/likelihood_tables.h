#ifndef ARRAYCNV_REFERENCE_FOLDER_LIKELIHOOD_TABLES_H
#define ARRAYCNV_REFERENCE_FOLDER_LIKELIHOOD_TABLES_H

#include "containers/vector.h"

namespace arraycnv {

// The likelihood caller's per-run tables for a reference's markers, genome-wide in store
// order, kept in the reference image so that a run from it works none of them out: each
// marker's position and the frequency the caller gives it, its frequency class (-1: none) and
// each class's frequency, and the index of its transition matrix from the marker before with
// the matrices themselves, kTransitionMatrixSize log-probabilities each, row-major. Owned, or
// views of a mapped image; all empty until made.
struct LikelihoodTables {
    static constexpr int kTransitionMatrixSize = 36;

    Vector<int> position;
    Vector<double> frequency;
    Vector<int> frequencyClass;
    Vector<double> classFrequency;
    Vector<int> matrixOf;
    Vector<double> matrices;

    bool empty() const { return frequency.size() == 0; }
    int matrixCount() const { return matrices.size() / kTransitionMatrixSize; }
};

}  // namespace arraycnv

#endif
