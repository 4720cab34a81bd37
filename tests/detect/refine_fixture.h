#ifndef ARRAYCNV_TESTS_DETECT_REFINE_FIXTURE_H
#define ARRAYCNV_TESTS_DETECT_REFINE_FIXTURE_H

#include "containers/matrix.h"
#include "containers/vector.h"
#include "detect/duplication_window.h"
#include "detect/haplotype.h"
#include "store/genotypes.h"

namespace arraycnv::testing {

// A chromosome whose BAF evidence is simple to work out: an all-missing panel (no LD, so
// every LD block is the identity), heterozygous BAF, non-centrality 1 and z-score z at every
// informative marker. Markers are informative when frequency lies in 0.05..0.95 (use -1 for
// none).
struct FlatDuplicationChromosome {
    FlatDuplicationChromosome(const Vector<float>& lrrValues, float frequency, float z)
        : genotypes(lrrValues.dim(), kPanelSize, kMissingGenotype),
          popBAF(lrrValues.dim(), frequency),
          baf(lrrValues.dim(), 0.5f),
          lrr(lrrValues),
          zScoreTable(kBafRows, kFrequencyColumns, z),
          ncpBAFMean(kFrequencyColumns, 1.0f),
          corLDStd(kLdTableSize, 0.0f) {}

    DuplicationTables tables() const {
        return {genotypes, popBAF, zScoreTable, ncpBAFMean, corLDStd};
    }

    GenotypeMatrix genotypes;
    Vector<float> popBAF, baf, lrr;
    Matrix<float> zScoreTable;
    Vector<float> ncpBAFMean, corLDStd;
};

}  // namespace arraycnv::testing

#endif
