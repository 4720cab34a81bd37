// Times what the refine mode adds for long duplication rows: the BAF terms of one window
// (haplotype estimates of every informative pair, LD matrix, Cholesky factor and inverse)
// grow with the cube of its length. Prints the seconds per window for lengths 50 to 2000 on
// a synthetic chromosome (panel with linkage disequilibrium, random model tables).
#include <chrono>
#include <cstdio>
#include <random>

#include "detect/duplication_window.h"
#include "detect/local_search.h"
#include "store/genotypes.h"
#include "store/model_table_shapes.h"

namespace {

using arraycnv::GenotypeMatrix;
using arraycnv::Matrix;
using arraycnv::Vector;

constexpr int kMarkers = 2100;
constexpr int kFounders = 30;

}  // namespace

int main() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    // Founders copied by 600 haplotypes with a switch probability of 0.05 between markers.
    std::vector<unsigned char> founders(static_cast<std::size_t>(kMarkers) * kFounders);
    for (auto& allele : founders) allele = unit(rng) < 0.4f;
    GenotypeMatrix panel(kMarkers, arraycnv::kPanelSize, 0);
    for (int h = 0; h < 2 * arraycnv::kPanelSize; ++h) {
        int f = static_cast<int>(unit(rng) * kFounders) % kFounders;
        for (int i = 0; i < kMarkers; ++i) {
            if (unit(rng) < 0.05f) f = static_cast<int>(unit(rng) * kFounders) % kFounders;
            const unsigned char allele = founders[static_cast<std::size_t>(i) * kFounders + f];
            panel[i][h / 2] = static_cast<unsigned char>(panel[i][h / 2] + allele);
        }
    }
    Vector<float> popBAF(kMarkers, 0.0f), baf(kMarkers, 0.0f), lrr(kMarkers, 0.0f);
    for (int i = 0; i < kMarkers; ++i) {
        int b = 0;
        for (int s = 0; s < arraycnv::kPanelSize; ++s) b += panel[i][s];
        popBAF[i] = static_cast<float>(b) / (2.0f * arraycnv::kPanelSize);
        baf[i] = unit(rng);
        lrr[i] = normal(rng);
    }
    Matrix<float> zScoreTable(arraycnv::kBafRows, arraycnv::kFrequencyColumns, 0.0f);
    for (int r = 0; r < arraycnv::kBafRows; ++r)
        for (int c = 0; c < arraycnv::kFrequencyColumns; ++c) zScoreTable[r][c] = normal(rng);
    Vector<float> ncpBAFMean(arraycnv::kFrequencyColumns, 1.0f);
    Vector<float> corLDStd(arraycnv::kLdTableSize, 0.0f);
    for (int k = 0; k < arraycnv::kLdTableSize; ++k) corLDStd[k] = 0.02f * (unit(rng) - 0.5f);
    const arraycnv::DuplicationTables tables{panel, popBAF, zScoreTable, ncpBAFMean, corLDStd};

    std::printf("window markers\tseconds\tf\n");
    for (const int length : {50, 100, 200, 500, 1000, 2000}) {
        // A fresh search per length, so no pair estimate is reused from the one before.
        arraycnv::LocalDuplicationSearch search(baf, lrr, tables);
        const auto start = std::chrono::steady_clock::now();
        const arraycnv::BafTerms terms = search.bafTerms(50, 50 + length - 1);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%d\t%.4f\t%g\n", length, seconds, static_cast<double>(terms.f));
    }
    return 0;
}
