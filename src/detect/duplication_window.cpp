/*
 * Prepares what the BAF evidence needs for one stretch of markers: per-marker model values and a
 * symmetric matrix of pair correlations. Each load looks up the model, gathers genotype masks,
 * copies the correlations the previous stretch already had and estimates the rest in one batch.
 * Masks and matrices sit in two buffers that swap roles on each load, so the previous stretch
 * stays readable until its values are copied.
 */
#include "detect/duplication_window.h"

#include <algorithm>
#include <utility>

namespace arraycnv {

bool IsInformative(float popFrequency) {
    const double p = popFrequency;
    return p >= 0.05 && p <= 0.95;
}

// Informative frequencies give columns 4 to 94: 0.05 gives 5 - 1 = 4, and 0.5 gives 49.
int FrequencyColumn(float popFrequency) { return static_cast<int>(100.0f * popFrequency) - 1; }

int BafRow(float baf) {
    // For example, 0.5 gives 500.1 and row 500, while -0.0005 gives -0.4 and row 0. The range test
    // below is negated so that not-a-number also yields -1.
    const double row = 1000.0 * (static_cast<double>(baf) + 0.0001);
    // Truncation toward zero maps (-1, 0) to row 0 as well.
    if (!(row > -1.0 && row < static_cast<double>(kBafRows))) return -1;
    return static_cast<int>(row);
}

float LDCorrelation(const std::array<float, 4>& h, const Vector<float>& corLDStd) {
    const int index = LDIndex(h);
    if (index < 0 || index >= kLdTableSize || index >= corLDStd.dim()) return 0.0f;
    const float v = corLDStd[index];
    return v < -1.0f ? 0.0f : v;
}

// The tables and baf are held by reference and must outlive the window. The word count rounds up:
// 65 samples take two words.
DuplicationWindow::DuplicationWindow(const DuplicationTables& tables, const Vector<float>& baf)
    : tables_(tables), baf_(baf), words_((tables.genotypes.num_cols() + 63) / 64) {}

void DuplicationWindow::load(int ws, int we, int reach) {
    const Matrix<float>& previous = ld_[current_];
    // The old bounds must be read before start_, size_ and reach_ are overwritten, as they locate
    // entries in the previous buffers.
    const int previousStart = start_;
    const int previousEnd = start_ + size_;
    const int previousReach = reach_;
    Matrix<float>& ld = ld_[1 - current_];

    start_ = ws;
    size_ = we - ws + 1;
    reach_ = reach;
    // The buffer only grows, so its stride can exceed size_.
    if (ld.num_rows() < size_) ld.resize(size_, size_);
    loadMarkerModel();
    loadPanelMasks(previousStart, previousEnd);

    for (int r = 0; r < size_; ++r) {
        float* row = ld[r];
        std::fill(row, row + size_, 0.0f);
        row[r] = 1.0f;
    }
    // Pairs seen in the previous stretch are copied; the others are estimated together.
    pendingPairs_.clear();
    for (int r = 0; r < size_; ++r) {
        if (!informative_[r]) continue;
        const bool rWasLoaded = start_ + r >= previousStart;
        const int farthest = std::min(size_ - 1, r + reach);
        for (int j = r + 1; j <= farthest; ++j) {
            if (!informative_[j]) continue;
            // Pairs beyond the previous reach hold a placeholder 0 there, so the distance is
            // checked too. After markers 10..29 with reach 5, pair (15, 18) is copied but (28, 31)
            // is estimated.
            if (rWasLoaded && start_ + j < previousEnd && j - r <= previousReach) {
                const float v = previous[start_ + r - previousStart][start_ + j - previousStart];
                ld[r][j] = v;
                ld[j][r] = v;
            } else {
                pendingPairs_.push_back({r, j});
            }
        }
    }
    // The swap must precede the panelMask calls, which read the masks just built.
    current_ = 1 - current_;
    pendingCounts_.resize(pendingPairs_.size());
    pendingFrequencies_.resize(pendingPairs_.size());
    for (std::size_t p = 0; p < pendingPairs_.size(); ++p)
        CountFromMasks(panelMask(pendingPairs_[p].first), panelMask(pendingPairs_[p].second),
                       words_, pendingCounts_[p]);
    HaplotypeFreqFromCounts(pendingCounts_, pendingFrequencies_);
    for (std::size_t p = 0; p < pendingPairs_.size(); ++p) {
        const auto [r, j] = pendingPairs_[p];
        const float v = LDCorrelation(pendingFrequencies_[p], tables_.corLDStd);
        ld[r][j] = v;
        ld[j][r] = v;
    }
}

void DuplicationWindow::loadMarkerModel() {
    mu_.assign(size_, 0.0f);
    z_.assign(size_, 0.0f);
    informative_.assign(size_, 0);
    for (int r = 0; r < size_; ++r) {
        const int marker = start_ + r;
        const float p = tables_.popBAF[marker];
        if (!IsInformative(p)) continue;
        informative_[r] = 1;
        const int column = FrequencyColumn(p);
        const int row = BafRow(baf_[marker]);
        // A marker with an unusable BAF keeps zero mu and z but stays informative, so its pair
        // correlations depend on the panel alone and can be reused.
        if (row < 0) continue;
        mu_[r] = tables_.ncpBAFMean[column];
        z_[r] = tables_.zScoreTable[row][column];
    }
}

void DuplicationWindow::loadPanelMasks(int previousStart, int previousEnd) {
    const std::vector<std::uint64_t>& previous = masks_[current_];
    std::vector<std::uint64_t>& masks = masks_[1 - current_];
    const std::size_t perMarker = static_cast<std::size_t>(3) * words_;
    masks.assign(static_cast<std::size_t>(size_) * perMarker, 0);
    for (int r = 0; r < size_; ++r) {
        if (!informative_[r]) continue;
        const int marker = start_ + r;
        std::uint64_t* mask = &masks[static_cast<std::size_t>(r) * perMarker];
        // Informativeness depends on the frequency alone, so a marker informative now had its mask
        // filled in the previous load as well.
        if (marker >= previousStart && marker < previousEnd) {
            const std::uint64_t* seen =
                &previous[static_cast<std::size_t>(marker - previousStart) * perMarker];
            std::copy(seen, seen + perMarker, mask);
            continue;
        }
        const std::uint64_t* panel = tables_.genotypes.row(marker);
        std::copy(panel, panel + perMarker, mask);
    }
}

}  // namespace arraycnv
