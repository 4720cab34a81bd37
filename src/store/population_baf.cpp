#include "store/intensity.h"

namespace arraycnv {

Vector<float> ComputePopulationBAlleleFrequency(const ChromosomeGenotypes& genotypes,
                                                const Vector<int>& chrStart) {
    Vector<float> frequency(chrStart[23], -1.0f);
    for (int c = 1; c <= 22; ++c) {
        const GenotypeMatrix& panel = genotypes[c];
        const int columns = panel.num_cols();
        for (int i = 0; i < panel.num_rows(); ++i) {
            const std::uint8_t* row = panel[i];
            int called = 0;
            int alleles = 0;
            for (int s = 0; s < columns; ++s) {
                if (!IsCalled(row[s])) continue;
                ++called;
                alleles += row[s];
            }
            if (static_cast<double>(called) > 0.5 * columns)
                frequency[chrStart[c] + i] =
                    static_cast<float>(alleles) / static_cast<float>(2 * called);
        }
    }
    return frequency;
}

}  // namespace arraycnv
