#ifndef ARRAYCNV_DETECT_DUPLICATION_WINDOW_H
#define ARRAYCNV_DETECT_DUPLICATION_WINDOW_H

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "containers/matrix.h"
#include "containers/vector.h"
#include "detect/haplotype.h"
#include "store/genotypes.h"
#include "store/model_table_shapes.h"

namespace arraycnv {

// Panel and model tables of one chromosome that the BAF evidence of a duplication reads:
// panel rows and population frequencies by marker index, zScoreTable
// kBafRows x kFrequencyColumns, ncpBAFMean kFrequencyColumns values, corLDStd kLdTableSize values.
struct DuplicationTables {
    const GenotypeMatrix& genotypes;
    const Vector<float>& popBAF;
    const Matrix<float>& zScoreTable;
    const Vector<float>& ncpBAFMean;
    const Vector<float>& corLDStd;
};

// A marker takes part in the BAF evidence when 0.05 <= p <= 0.95 (compared in double);
// -1 (no frequency) and not-a-number are not informative.
bool IsInformative(float popFrequency);

// Model table column of an informative frequency: trunc(100 p) - 1, the product in float.
int FrequencyColumn(float popFrequency);

// zScoreTable row of a BAF value: trunc(1000 ((double)b + 0.0001)) in double; -1 when that
// falls outside 0..1000 or b is not a number.
int BafRow(float baf);

// LD correlation of a marker pair with haplotype frequencies h: the corLDStd entry at its LD
// index, values below -1 read as 0; 0 when the index is not valid.
float LDCorrelation(const std::array<float, 4>& h, const Vector<float>& corLDStd);

// Marker model (non-centrality mu, BAF z-score z) and LD correlation matrix of one stretch of
// consecutive markers of a chromosome. Pair correlations and panel masks depend on the panel
// only, and those of the previously loaded stretch are reused, so stretches loaded in
// increasing order (both ends non-decreasing) estimate each pair's haplotypes once.
class DuplicationWindow {
public:
    DuplicationWindow(const DuplicationTables& tables, const Vector<float>& baf);

    // Loads markers ws..we (inclusive, 0 <= ws <= we < chromosome marker count). Only pairs
    // at most reach positions apart get their correlation; the LD matrix holds 0 for pairs
    // farther apart, so a reader must stay within blocks of reach + 1 positions.
    void load(int ws, int we, int reach);

    int start() const { return start_; }
    int size() const { return size_; }
    // Position r stands for marker start() + r.
    const float* mu() const { return mu_.data(); }
    const float* z() const { return z_.data(); }
    // Row r of the symmetric LD matrix (1 on the diagonal); rows are ldStride() apart.
    const float* ldRow(int r) const { return ld_[current_][r]; }
    int ldStride() const { return ld_[current_].num_cols(); }

private:
    void loadMarkerModel();
    void loadPanelMasks(int previousStart, int previousEnd);
    const std::uint64_t* panelMask(int r) const {
        return &masks_[current_][static_cast<std::size_t>(r) * 3 * words_];
    }

    const DuplicationTables tables_;
    const Vector<float>& baf_;
    int words_;  // 64-bit words of one panel row's code mask

    int start_ = 0;
    int size_ = 0;
    int reach_ = 0;
    std::vector<float> mu_, z_;
    std::vector<std::uint8_t> informative_;
    // The loaded LD matrix and masks are ld_[current_] and masks_[current_]; the other
    // buffers hold those loaded before, read while the next are built.
    Matrix<float> ld_[2];
    // Per informative position and genotype code, the panel samples carrying that code, as
    // bits.
    std::vector<std::uint64_t> masks_[2];
    int current_ = 0;
    // Informative pairs (r, j) of the stretch being loaded that the previous one lacked, with
    // their genotype tables and haplotype frequencies.
    std::vector<std::pair<int, int>> pendingPairs_;
    std::vector<GenotypePairCounts> pendingCounts_;
    std::vector<std::array<float, 4>> pendingFrequencies_;
};

}  // namespace arraycnv

#endif
