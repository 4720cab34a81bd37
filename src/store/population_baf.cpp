/*
 * Gives each marker its allele frequency over the genotype panel, placed along the genome by
 * chrStart, with -1 where too few columns were called.
 */
#include "store/intensity.h"

namespace arraycnv {

Vector<float> ComputePopulationBAlleleFrequency(const ChromosomeGenotypes& genotypes,
                                                const Vector<int>& chrStart) {
    const int autosomes = chrStart.dim() - 2;
    Vector<float> frequency(chrStart[autosomes + 1], -1.0f);
    for (int c = 1; c <= autosomes; ++c) {
        const GenotypeMatrix& panel = genotypes[c];
        const int columns = panel.num_cols();
        const int words = panel.words();
        for (int i = 0; i < panel.num_rows(); ++i) {
            int count[3];
            CountGenotypeCodes(panel.row(i), words, count);
            const int called = count[0] + count[1] + count[2];
            const int alleles = count[1] + 2 * count[2];
            // More than half the columns must be called, which also rules out division by 0.
            // Counts 30, 40, 10 of 100 columns: 80 called, 60 alleles, 60 / 160 = 0.375; 50 called
            // leave -1.
            if (static_cast<double>(called) > 0.5 * columns)
                frequency[chrStart[c] + i] = static_cast<float>(alleles) /
                                             static_cast<float>(2 * called);
        }
    }
    return frequency;
}

}  // namespace arraycnv
