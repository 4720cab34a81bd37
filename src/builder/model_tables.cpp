/*
 * Derives BAF score tables from a signal model by exact sums over its BAF row probabilities,
 * without any sampling. ZScoreTable has to run first: its matrix is the input of NcpBafMean and
 * CorLdTable, which weight its entries again with the probabilities of the model they are given,
 * so that must be the same model. CorLdTable reduces the scores to per-genotype moments once and
 * works out its haplotype triples from those. SegmentTailTable needs neither the model nor the
 * scores.
 */
#include "builder/model_tables.h"

#include <cmath>
#include <vector>

#include "builder/baf_rows.h"

namespace arraycnv {

namespace {

// Expectations of z and z^2 under copy number 2 per frequency column and genotype.
struct GenotypeMoments {
    double mean[kFrequencyColumns][3];
    double square[kFrequencyColumns][3];
};

GenotypeMoments MomentsByGenotype(const SignalModel& model, const Matrix<float>& zScores) {
    GenotypeMoments m{};
    for (int g = 0; g <= 2; ++g) {
        // The row probabilities depend on the genotype alone, so one vector serves all frequency
        // columns; only the z-scores differ between columns.
        const std::vector<double> rows = BafRowProbabilities(model, 2, g);
        for (int c = 0; c < kFrequencyColumns; ++c) {
            double s1 = 0.0, s2 = 0.0;
            for (int i = 0; i < kBafRows; ++i) {
                const double z = zScores[i][c];
                s1 += rows[i] * z;
                s2 += rows[i] * z * z;
            }
            m.mean[c][g] = s1;
            m.square[c][g] = s2;
        }
    }
    return m;
}

// Correlation of the two markers' z-scores for haplotype frequencies h (A-A, A-B, B-A, B-B),
// or NaN when either z-score has no variance.
double PairCorrelation(const double h[4], const GenotypeMoments& m) {
    // Genotype of a marker pair: the B alleles the two haplotypes carry at each marker.
    double pair[3][3] = {};
    // Bit 1 of a haplotype index is the B allele at the first marker, bit 0 the one at the second.
    // For example k = 1 (A-B) with l = 3 (B-B) adds h[1] * h[3] to pair[1][2].
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 4; ++l) pair[(k >> 1) + (l >> 1)][(k & 1) + (l & 1)] += h[k] * h[l];
    const int c1 = FrequencyColumn(h[2] + h[3]);
    const int c2 = FrequencyColumn(h[1] + h[3]);
    double e1 = 0.0, e2 = 0.0, q1 = 0.0, q2 = 0.0, e12 = 0.0;
    for (int g1 = 0; g1 < 3; ++g1) {
        for (int g2 = 0; g2 < 3; ++g2) {
            const double w = pair[g1][g2];
            e1 += w * m.mean[c1][g1];
            q1 += w * m.square[c1][g1];
            e2 += w * m.mean[c2][g2];
            q2 += w * m.square[c2][g2];
            // Given both genotypes, the two scores are treated as independent, so their expected
            // product is the product of the means. Correlation comes in only through the joint
            // weights w.
            e12 += w * m.mean[c1][g1] * m.mean[c2][g2];
        }
    }
    const double v1 = q1 - e1 * e1;
    const double v2 = q2 - e2 * e2;
    // The negated comparisons also catch a NaN variance, which a plain v1 <= 0.0 would let
    // through.
    if (!(v1 > 0.0) || !(v2 > 0.0)) return NAN;
    return (e12 - e1 * e2) / std::sqrt(v1 * v2);
}

}  // namespace

Matrix<float> ZScoreTable(const SignalModel& model) {
    Matrix<float> table(kBafRows, kFrequencyColumns, 0.0f);
    std::vector<double> llr(kBafRows);
    for (int c = 0; c < kFrequencyColumns; ++c) {
        const double p = ColumnFrequency(c);
        const std::vector<double> p2 = BafRowMixture(model, 2, p);
        const std::vector<double> p3 = BafRowMixture(model, 3, p);
        double mean = 0.0;
        for (int i = 0; i < kBafRows; ++i) {
            // Both mixtures have to be positive in each row; a zero would put an infinity or NaN
            // into the mean and so into the whole column.
            llr[i] = std::log(p3[i]) - std::log(p2[i]);
            mean += p2[i] * llr[i];
        }
        double variance = 0.0;
        for (int i = 0; i < kBafRows; ++i) variance += p2[i] * (llr[i] - mean) * (llr[i] - mean);
        const double sd = std::sqrt(variance);
        for (int i = 0; i < kBafRows; ++i) table[i][c] = static_cast<float>((llr[i] - mean) / sd);
    }
    return table;
}

Vector<float> NcpBafMean(const SignalModel& model, const Matrix<float>& zScores) {
    Vector<float> ncp(kFrequencyColumns, 0.0f);
    for (int c = 0; c < kFrequencyColumns; ++c) {
        const std::vector<double> p3 = BafRowMixture(model, 3, ColumnFrequency(c));
        double sum = 0.0;
        for (int i = 0; i < kBafRows; ++i) sum += p3[i] * zScores[i][c];
        ncp[c] = static_cast<float>(sum);
    }
    return ncp;
}

Vector<float> CorLdTable(const SignalModel& model, const Matrix<float>& zScores) {
    const GenotypeMoments moments = MomentsByGenotype(model, zScores);
    // Indices the loops do not reach keep kNoLdEntry, which no real correlation can equal because
    // it lies below -1.
    Vector<float> table(kLdTableSize, kNoLdEntry);
    for (int a = 0; a <= 100; ++a) {
        for (int b = 0; a + b <= 100; ++b) {
            for (int c = 0; a + b + c <= 100; ++c) {
                // The percentages are packed in base 100: a = 12, b = 30, c = 5 gives 120000 +
                // 3000 + 5 - 1 = 123004. The triple 0, 0, 0 would give -1 and has no entry.
                const int index = 10000 * a + 100 * b + c - 1;
                if (index < 0) continue;
                // Bin midpoints stand for the first three haplotypes and the fourth gets the rest.
                // When a + b + c = 100 the midpoints already sum to 1.015, so the rest is clamped
                // to 0 and the division by total brings the sum back to 1.
                double h[4] = {(a + 0.5) / 100.0, (b + 0.5) / 100.0, (c + 0.5) / 100.0, 0.0};
                h[3] = std::max(0.0, 1.0 - h[0] - h[1] - h[2]);
                const double total = h[0] + h[1] + h[2] + h[3];
                for (double& x : h) x /= total;
                const double r = PairCorrelation(h, moments);
                table[index] = std::isnan(r) ? kNoLdEntry : static_cast<float>(r);
            }
        }
    }
    return table;
}

Matrix<float> SegmentTailTable() {
    Matrix<float> table(kSegmentTableRows, kScoreSteps, 0.0f);
    for (int i = 0; i < kScoreSteps; ++i) {
        const double score = 4.0 + i / 100.0;
        // Using erfc directly keeps precision in tails this small (about 3e-5 at score 4), where
        // subtracting a probability near 1 from 1 would lose digits.
        const float tail = static_cast<float>(0.5 * std::erfc(score / std::sqrt(2.0)));
        for (int r = 0; r < kSegmentTableRows; ++r) table[r][i] = tail;
    }
    return table;
}

}  // namespace arraycnv
