#include "detect/deletion.h"

#include <cmath>

#include "detect/detector_constants.h"
#include "detect/segment_merge.h"
#include "detect/segment_scan.h"
#include "detect/table_rows.h"

namespace arraycnv {
namespace {

// Gap below which the homozygous detector joins candidates into one region.
constexpr int kHomozygousGapLimit = 15;

// A deletion signal: the negated LRR, so that a lowered LRR scores positive.
Vector<float> Negated(const Vector<float>& lrr) {
    Vector<float> signal(lrr.dim(), 0.0f);
    for (int i = 0; i < lrr.dim(); ++i) signal[i] = -lrr[i];
    return signal;
}

}  // namespace

bool WithinOneCopyMeanLimit(double s, int L) {
    return s <= kDeletionMeanLimit * MarkerCountRoot(L);
}

bool AboveHomozygousMeanLimit(double s, int L, double limit) {
    return s > MarkerCountRoot(L) * limit;
}

Matrix<int> CountIntervalsForOneCopyDeletionSingleSubject(const Vector<float>& baf, int minLen) {
    const int n = baf.dim();
    // At most one run ends at each marker, plus the one reaching the end. Every marker writes
    // its would-be run and only a closing heterozygous marker keeps it: genotypes follow no
    // pattern, and a branch on each of them would mostly be mispredicted.
    Matrix<int> runs;
    runs.resize(n + 1, 3);
    int count = 0;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const bool heterozygous = IsHeterozygous(baf[i]);
        int* row = runs[count];
        row[0] = start;
        row[1] = i - 1;
        row[2] = i - start;
        count += heterozygous & (i - start >= minLen);
        start = heterozygous ? i + 1 : start;
    }
    // A run reaching the chromosome's last marker counts too, so that terminal deletions can
    // be found.
    if (n - start >= minLen) {
        runs[count][0] = start;
        runs[count][1] = n - 1;
        runs[count][2] = n - start;
        ++count;
    }
    return SubMatrixRow(runs, 0, count - 1);
}

Matrix<int> DetectDeletionSingleSubject(const Vector<float>& lrr, const Vector<float>& baf,
                                        int minLen, int maxLen) {
    const Matrix<int> runs = CountIntervalsForOneCopyDeletionSingleSubject(baf, minLen);
    const Vector<float> signal = Negated(lrr);
    TableRows<4> deletions;
    for (int r = 0; r < runs.num_rows(); ++r) {
        const int r0 = runs[r][0];
        const int r1 = runs[r][1];
        const Matrix<int> found = DetectSegment_Merge(signal.data() + r0, r1 - r0 + 1, minLen,
                                                      maxLen);
        for (int i = 0; i < found.num_rows(); ++i) {
            const double s = StoredScore(found[i][2]);
            if (WithinOneCopyMeanLimit(s, found[i][1] - found[i][0] + 1))
                deletions.add({found[i][0] + r0, found[i][1] + r0, found[i][2], 0});
        }
    }
    return deletions.table();
}

Matrix<int> DetectHomozygousDeletionSingleSubject(const Vector<float>& lrr, int minLen, int maxLen,
                                                  float threshold) {
    const Matrix<int> found = DetectSegment_Merge_old(Negated(lrr), minLen, maxLen,
                                                      kHomozygousGapLimit);
    TableRows<3> deletions;
    const double meanLimit = threshold;
    for (int i = 0; i < found.num_rows(); ++i) {
        const double s = StoredScore(found[i][2]);
        if (AboveHomozygousMeanLimit(s, found[i][1] - found[i][0] + 1, meanLimit))
            deletions.add({found[i][0], found[i][1], found[i][2]});
    }
    return deletions.table();
}

}  // namespace arraycnv
