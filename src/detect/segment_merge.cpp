#include "detect/segment_merge.h"

#include <algorithm>
#include <cmath>

#include "detect/segment_scan.h"
#include "detect/table_rows.h"

namespace arraycnv {
namespace {

// A candidate opens or extends the one-copy region when its score is above this.
constexpr float kStrongCandidateScore = 5.16f;

// A candidate joins a homozygous region when its mean signal per marker is above this.
constexpr float kHomozygousMeanSignal = 1.8f;

// Padding of a closed homozygous region and of the last one.
constexpr int kClosedRegionPadding = 5;
constexpr int kLastRegionPadding = 20;

int MarkerCount(const Matrix<int>& table, int row) { return table[row][1] - table[row][0] + 1; }

// Appends the scan of signal[a..b] (windows of up to b - a markers), shifted back by a.
void AppendRescan(TableRows<3>& out, const float* signal, int a, int b, int minLen) {
    const int m = b - a + 1;
    const Matrix<int> rows = DetectSegment(signal + a, m, minLen, m);
    for (int i = 0; i < rows.num_rows(); ++i) out.add({rows[i][0] + a, rows[i][1] + a, rows[i][2]});
}

// Stored segment score of the m values starting at window: their running float sum times the
// weight of m, as the scan scores a window.
int WindowStoredScore(const float* window, int m) {
    float sum = 0.0f;
    for (int i = 0; i < m; ++i) sum += window[i];
    return StoreScore(SegmentWeight(m) * sum);
}

}  // namespace

Matrix<int> MergeShortSegments(const Matrix<int>& candidates) {
    if (candidates.num_rows() < 2) return candidates;
    int first = -1;
    int last = -1;
    for (int i = 0; i < candidates.num_rows(); ++i) {
        if (StoredScore(candidates[i][2]) > kStrongCandidateScore) {
            if (first < 0) first = i;
            last = i;
        }
    }
    Matrix<int> region(1, 3, 0);
    if (first >= 0) {
        region[0][0] = candidates[first][0];
        region[0][1] = candidates[last][1];
    }
    return region;
}

Matrix<int> DetectSegment_Merge(const Vector<float>& signal, int minLen, int maxLen) {
    return DetectSegment_Merge(signal.data(), signal.dim(), minLen, maxLen);
}

Matrix<int> DetectSegment_Merge(const float* signal, int n, int minLen, int maxLen) {
    const Matrix<int> regions = MergeShortSegments(DetectSegment(signal, n, minLen, maxLen));
    TableRows<3> out;
    for (int r = 0; r < regions.num_rows(); ++r)
        AppendRescan(out, signal, regions[r][0], regions[r][1], minLen);
    return out.table();
}

Matrix<int> MergeShortSegments_old(const Matrix<int>& candidates, int gapLimit, int n) {
    if (candidates.num_rows() < 2) return candidates;
    const double meanLimit = kHomozygousMeanSignal;
    TableRows<3> regions;
    bool open = false;
    TableRows<3>::Row current{0, 0, 0};
    for (int i = 0; i < candidates.num_rows(); ++i) {
        const double s = StoredScore(candidates[i][2]);
        const double lengthRoot = std::sqrt(
            static_cast<double>(static_cast<float>(MarkerCount(candidates, i))));
        if (!(s > lengthRoot * meanLimit)) continue;
        if (!open) {
            current = {candidates[i][0], candidates[i][1], 1};
            open = true;
        } else if (candidates[i][0] - current[1] < gapLimit) {
            current[1] = candidates[i][1];
        } else {
            current[1] += kClosedRegionPadding;
            regions.add(current);
            current = {candidates[i][0], candidates[i][1], 1};
        }
    }
    // With no candidate kept, current is still (0, 0, 0): the signal's start is looked at again.
    current[1] = std::min(current[1] + kLastRegionPadding, n - 1);
    regions.add(current);
    return regions.table();
}

Matrix<int> DetectSegment_Merge_old(const Vector<float>& signal, int minLen, int maxLen,
                                    int gapLimit) {
    return DetectSegment_Merge_old(signal.data(), signal.dim(), minLen, maxLen, gapLimit);
}

Matrix<int> DetectSegment_Merge_old(const float* signal, int n, int minLen, int maxLen,
                                    int gapLimit) {
    const Matrix<int> candidates = DetectSegment(signal, n, minLen, maxLen);
    const Matrix<int> regions = MergeShortSegments_old(candidates, gapLimit, n);
    // Fewer than two candidates come back from the grouping as they are, with their scores.
    const bool regionsAreCandidates = candidates.num_rows() < 2;
    TableRows<3> out;
    for (int r = 0; r < regions.num_rows(); ++r) {
        const int a = regions[r][0];
        // A closed region's padding can pass the signal's end only for gap limits below the
        // padding itself; the region then stops at the last marker.
        const int b = std::min(regions[r][1], n - 1);
        const int m = b - a + 1;
        if (m > maxLen) {
            AppendRescan(out, signal, a, b, minLen);
        } else if (regionsAreCandidates) {
            out.add({a, b, regions[r][2]});
        } else {
            out.add({a, b, WindowStoredScore(signal + a, m)});
        }
    }
    return out.table();
}

}  // namespace arraycnv
