#include "detect/duplication_window.h"

#include <algorithm>
#include <utility>

namespace arraycnv {

namespace {

// Bit count without a library call (baseline x86-64 has no popcount instruction).
int PopulationCount(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

}  // namespace

bool IsInformative(float popFrequency) {
    const double p = popFrequency;
    return p >= 0.05 && p <= 0.95;
}

int FrequencyColumn(float popFrequency) { return static_cast<int>(100.0f * popFrequency) - 1; }

int BafRow(float baf) {
    const double row = 1000.0 * (static_cast<double>(baf) + 0.0001);
    // Truncation toward zero maps (-1, 0) to row 0 as well.
    if (!(row > -1.0 && row < static_cast<double>(kBafRowCount))) return -1;
    return static_cast<int>(row);
}

float LDCorrelation(const std::array<float, 4>& h, const Vector<float>& corLDStd) {
    const int index = LDIndex(h);
    if (index < 0 || index >= kLDTableSize || index >= corLDStd.dim()) return 0.0f;
    const float v = corLDStd[index];
    return v < -1.0f ? 0.0f : v;
}

DuplicationWindow::DuplicationWindow(const DuplicationTables& tables, const Vector<float>& baf)
    : tables_(tables), baf_(baf), words_((tables.genotypes.num_cols() + 63) / 64) {}

void DuplicationWindow::load(int ws, int we) {
    const Matrix<float>& previous = ld_[current_];
    const int previousStart = start_;
    const int previousEnd = start_ + size_;
    Matrix<float>& ld = ld_[1 - current_];

    start_ = ws;
    size_ = we - ws + 1;
    if (ld.num_rows() < size_) ld.resize(size_, size_);
    loadMarkerModel();
    loadPanelMasks();

    for (int r = 0; r < size_; ++r) {
        float* row = ld[r];
        std::fill(row, row + size_, 0.0f);
        row[r] = 1.0f;
    }
    for (int r = 0; r < size_; ++r) {
        if (!informative_[r]) continue;
        const bool rWasLoaded = start_ + r >= previousStart;
        for (int j = r + 1; j < size_; ++j) {
            if (!informative_[j]) continue;
            float v;
            if (rWasLoaded && start_ + j < previousEnd)
                v = previous[start_ + r - previousStart][start_ + j - previousStart];
            else
                v = pairCorrelation(r, j);
            ld[r][j] = v;
            ld[j][r] = v;
        }
    }
    current_ = 1 - current_;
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
        if (row < 0) continue;
        mu_[r] = tables_.ncpBAFMean[column];
        z_[r] = tables_.zScoreTable[row][column];
    }
}

void DuplicationWindow::loadPanelMasks() {
    const int samples = tables_.genotypes.num_cols();
    masks_.assign(static_cast<std::size_t>(size_) * 3 * words_, 0);
    for (int r = 0; r < size_; ++r) {
        if (!informative_[r]) continue;
        const std::uint8_t* codes = tables_.genotypes[start_ + r];
        std::uint64_t* mask = &masks_[static_cast<std::size_t>(r) * 3 * words_];
        for (int s = 0; s < samples; ++s) {
            if (IsCalled(codes[s]))
                mask[codes[s] * words_ + s / 64] |= std::uint64_t{1} << (s % 64);
        }
    }
}

float DuplicationWindow::pairCorrelation(int r, int j) const {
    const std::uint64_t* first = &masks_[static_cast<std::size_t>(r) * 3 * words_];
    const std::uint64_t* second = &masks_[static_cast<std::size_t>(j) * 3 * words_];
    GenotypePairCounts counts;
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            int n = 0;
            for (int w = 0; w < words_; ++w)
                n += PopulationCount(first[a * words_ + w] & second[b * words_ + w]);
            counts.n[a][b] = n;
        }
    }
    return LDCorrelation(HaplotypeFreqFromCounts(counts), tables_.corLDStd);
}

}  // namespace arraycnv
