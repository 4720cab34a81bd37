#include "detect/duplication_window.h"

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace arraycnv {

namespace {

// Genotype table of two panel rows from their code masks (3 codes x words 64-bit words each).
// Cloned for processors with a population-count instruction, which baseline x86-64 lacks.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
void CountFromMasks(const std::uint64_t* first, const std::uint64_t* second, int words,
                    GenotypePairCounts& counts) {
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            int n = 0;
            for (int w = 0; w < words; ++w)
                n += __builtin_popcountll(first[a * words + w] & second[b * words + w]);
            counts.n[a][b] = n;
        }
    }
}

// Sets bit s of word s / 64 of mask[code * words + ...] for each called sample s of a panel
// row (the mask starts all 0).
void SetCodeMasks(const std::uint8_t* codes, int samples, int words, std::uint64_t* mask) {
    int s = 0;
#if defined(__SSE2__)
    // Sixteen samples at a time: a byte comparison per code, its sign bits gathered.
    for (; s + 16 <= samples; s += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + s));
        for (int code = 0; code < 3; ++code) {
            const __m128i same = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(static_cast<char>(code)));
            const auto bits = static_cast<std::uint64_t>(_mm_movemask_epi8(same));
            mask[code * words + s / 64] |= bits << (s % 64);
        }
    }
#endif
    for (; s < samples; ++s) {
        if (IsCalled(codes[s])) mask[codes[s] * words + s / 64] |= std::uint64_t{1} << (s % 64);
    }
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

void DuplicationWindow::load(int ws, int we, int reach) {
    const Matrix<float>& previous = ld_[current_];
    const int previousStart = start_;
    const int previousEnd = start_ + size_;
    const int previousReach = reach_;
    Matrix<float>& ld = ld_[1 - current_];

    start_ = ws;
    size_ = we - ws + 1;
    reach_ = reach;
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
            if (rWasLoaded && start_ + j < previousEnd && j - r <= previousReach) {
                const float v = previous[start_ + r - previousStart][start_ + j - previousStart];
                ld[r][j] = v;
                ld[j][r] = v;
            } else {
                pendingPairs_.push_back({r, j});
            }
        }
    }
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
        if (row < 0) continue;
        mu_[r] = tables_.ncpBAFMean[column];
        z_[r] = tables_.zScoreTable[row][column];
    }
}

void DuplicationWindow::loadPanelMasks(int previousStart, int previousEnd) {
    const std::vector<std::uint64_t>& previous = masks_[current_];
    std::vector<std::uint64_t>& masks = masks_[1 - current_];
    const std::size_t perMarker = static_cast<std::size_t>(3) * words_;
    const int samples = tables_.genotypes.num_cols();
    masks.assign(static_cast<std::size_t>(size_) * perMarker, 0);
    for (int r = 0; r < size_; ++r) {
        if (!informative_[r]) continue;
        const int marker = start_ + r;
        std::uint64_t* mask = &masks[static_cast<std::size_t>(r) * perMarker];
        if (marker >= previousStart && marker < previousEnd) {
            const std::uint64_t* seen =
                &previous[static_cast<std::size_t>(marker - previousStart) * perMarker];
            std::copy(seen, seen + perMarker, mask);
            continue;
        }
        SetCodeMasks(tables_.genotypes[marker], samples, words_, mask);
    }
}

}  // namespace arraycnv
