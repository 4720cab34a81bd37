/*
 * Builds seeded random chromosomes for the duplication tests. RandomChromosome creates one
 * generator and passes it by reference to MosaicPanel for the genotypes, then keeps drawing from
 * it for the signals and model tables. Each draw therefore shifts every later one: adding,
 * removing or reordering draws changes the data a seed stands for. The resulting struct owns its
 * data, and tables() bundles the panel and model tables for the detector code.
 */
#ifndef ARRAYCNV_TESTS_DETECT_DUPLICATION_FIXTURE_H
#define ARRAYCNV_TESTS_DETECT_DUPLICATION_FIXTURE_H

#include <cstdint>
#include <random>

#include "containers/matrix.h"
#include "containers/vector.h"
#include "detect/duplication_window.h"
#include "detect/haplotype.h"
#include "store/genotypes.h"
#include "store/model_table_shapes.h"

namespace arraycnv::testing {

// One chromosome's panel, signals and model tables, all owned here.
struct DuplicationChromosome {
    GenotypeMatrix genotypes;
    Vector<float> popBAF, baf, lrr;
    Matrix<float> zScoreTable;
    Vector<float> ncpBAFMean, corLDStd;

    DuplicationTables tables() const {
        return {genotypes, popBAF, zScoreTable, ncpBAFMean, corLDStd};
    }
};

// Panel of n markers with linkage disequilibrium: 600 haplotypes copy 8 founders, switching
// founder with probability 0.15 between markers; about 1% missing calls.
inline GenotypeMatrix MosaicPanel(int n, std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr int kFounders = 8, kHaplotypes = 2 * kPanelSize;
    std::vector<std::uint8_t> founders(static_cast<std::size_t>(n) * kFounders);
    for (int i = 0; i < n; ++i) {
        const double p = 0.02 + 0.96 * unit(rng);
        // Alleles are stored marker by marker, eight founders side by side, and each marker has
        // its own B frequency p between 0.02 and 0.98.
        for (int f = 0; f < kFounders; ++f) founders[i * kFounders + f] = unit(rng) < p;
    }
    GenotypeMatrix panel(n, kPanelSize, 0);
    for (int h = 0; h < kHaplotypes; ++h) {
        int founder = static_cast<int>(unit(rng) * kFounders);
        for (int i = 0; i < n; ++i) {
            // The redraw can pick the same founder again, so the founder really changes with
            // probability 0.15 * 7/8, about 0.13.
            if (unit(rng) < 0.15) founder = static_cast<int>(unit(rng) * kFounders);
            // Haplotypes 2s and 2s + 1 both add into sample s, which makes the genotype a B allele
            // count of 0, 1 or 2.
            panel[i][h / 2] += founders[i * kFounders + founder];
        }
    }
    // Calls are blanked after both haplotypes are added; earlier, an allele could be added onto
    // the missing code.
    for (int i = 0; i < n; ++i)
        for (int s = 0; s < kPanelSize; ++s)
            if (unit(rng) < 0.01) panel[i][s] = kMissingGenotype;
    return panel;
}

// Random chromosome of n markers for comparing implementations: panel frequencies with some
// -1, not-a-number and exact 0.05 / 0.95 values; BAF partly outside the table rows; LD table
// values mostly small, some exactly -1 and some below -1; LRR with a few raised stretches.
inline DuplicationChromosome RandomChromosome(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    DuplicationChromosome c;
    c.genotypes = MosaicPanel(n, rng);
    c.popBAF = Vector<float>(n, 0.0f);
    c.baf = Vector<float>(n, 0.0f);
    c.lrr = Vector<float>(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        int b = 0, called = 0;
        for (int s = 0; s < kPanelSize; ++s)
            if (IsCalled(c.genotypes[i][s])) b += c.genotypes[i][s], ++called;
        c.popBAF[i] = static_cast<float>(b) / static_cast<float>(2 * called);
        // One draw picks the case: 5% become -1, 2% 0.05, 2% 0.95, 1% not-a-number, and 90% keep
        // the panel frequency.
        const float pick = unit(rng);
        if (pick < 0.05f)
            c.popBAF[i] = -1.0f;
        else if (pick < 0.07f)
            c.popBAF[i] = 0.05f;
        else if (pick < 0.09f)
            c.popBAF[i] = 0.95f;
        else if (pick < 0.10f)
            c.popBAF[i] = std::nanf("");
        const float g = unit(rng);
        // The last 5% span -0.5 to 1.5, which puts some values beyond both ends of the BAF scale.
        c.baf[i] = g < 0.3f    ? 0.0f
                   : g < 0.6f  ? 1.0f
                   : g < 0.95f ? unit(rng)
                               : -0.5f + 2.0f * unit(rng);
        c.lrr[i] = normal(rng);
    }
    for (int start = 20; start + 12 < n; start += 97)
        for (int i = start; i < start + 12; ++i) c.lrr[i] += 1.5f;
    c.zScoreTable = Matrix<float>(kBafRows, kFrequencyColumns, 0.0f);
    for (int r = 0; r < kBafRows; ++r)
        for (int col = 0; col < kFrequencyColumns; ++col)
            c.zScoreTable[r][col] = 3.0f * normal(rng);
    c.ncpBAFMean = Vector<float>(kFrequencyColumns, 0.0f);
    for (int col = 0; col < kFrequencyColumns; ++col) c.ncpBAFMean[col] = 0.5f + 2.0f * unit(rng);
    c.corLDStd = Vector<float>(kLdTableSize, 0.0f);
    for (int k = 0; k < kLdTableSize; ++k) {
        const float pick = unit(rng);
        c.corLDStd[k] = pick < 0.05f ? -2.0f : pick < 0.06f ? -1.0f : 0.6f * (unit(rng) - 0.3f);
    }
    return c;
}

}  // namespace arraycnv::testing

#endif
