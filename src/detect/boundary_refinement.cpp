/*
 * Moves the ends of detected segments to where the signal scores best, then drops segments that
 * collide. Each of the three Refine functions takes the reportable rows of one detector table,
 * asks BestWindow for the best-scoring window that still touches each row, and lets
 * KeepStrongestDisjoint settle the overlaps that moving creates. They differ in the signal, in how
 * far a row may grow and in the mean bound; duplications are also rescored with BAF evidence
 * before a move is accepted. Scores are compared as floats while searching but kept in the rows in
 * their stored integer form.
 */
#include "detect/boundary_refinement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "detect/chromosome_calling.h"
#include "detect/deletion.h"
#include "detect/detector_constants.h"
#include "detect/segment_scan.h"
#include "detect/strongest_disjoint.h"

namespace arraycnv {
namespace {

using Row = std::array<int, 4>;

// Tests a score after its trip through the stored integer form, so a window is judged on the value
// its row will carry and not on the unrounded float.
bool PassesMeanBound(MeanBound bound, int stored, int L) {
    const double s = StoredScore(stored);
    switch (bound) {
        case MeanBound::kAtMostTen:
            return WithinOneCopyMeanLimit(s, L);
        case MeanBound::kAboveTen:
            return AboveHomozygousMeanLimit(s, L, kDeletionMeanLimit);
        case MeanBound::kNone:
            return true;
    }
    return true;
}

// The reported rows of table (score in column scoreColumn), ordered by first marker with
// table order on ties; narrower tables are padded with 0.
std::vector<Row> ReportedRows(const Matrix<int>& table, int scoreColumn) {
    std::vector<Row> rows;
    for (int i = 0; i < table.num_rows(); ++i) {
        if (!ReachesReportLimit(table[i][scoreColumn])) continue;
        Row row{};
        for (int c = 0; c < table.num_cols() && c < 4; ++c)
            row[static_cast<std::size_t>(c)] = table[i][c];
        rows.push_back(row);
    }
    // Rows are put in marker order before any of them moves, and this order later decides which of
    // two equally scored overlapping rows is visited first. The sort must be stable to keep table
    // order for rows with the same first marker.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& x, const Row& y) { return x[0] < y[0]; });
    return rows;
}

// Visits rows by score (column scoreColumn), highest first and in the given order on ties,
// keeping each that shares no marker with one kept before; returns the kept rows in order of
// first marker as a table of `columns` columns.
Matrix<int> KeepStrongestDisjoint(const std::vector<Row>& rows, int scoreColumn, int columns) {
    const auto column = static_cast<std::size_t>(scoreColumn);
    // Both ends are inclusive, so rows 10..20 and 20..30 share marker 20 and only the stronger
    // stays. The first lambda ranks, the second tests overlap and the third orders the survivors.
    const std::vector<Row> kept = StrongestDisjoint(
        rows, [&](const Row& row) { return row[column]; },
        [](const Row& row, const Row& k) { return row[0] <= k[1] && row[1] >= k[0]; },
        [](const Row& x, const Row& y) { return x[0] < y[0]; });
    Matrix<int> out(static_cast<int>(kept.size()), columns, 0);
    // A Row has four cells, so columns must not exceed 4.
    for (int i = 0; i < out.num_rows(); ++i)
        for (int c = 0; c < columns; ++c)
            out[i][c] = kept[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
    return out;
}

// Moves a deletion row to its best window (column 3, if any, stays 0).
void MoveDeletion(Row& row, const RefinedWindow& best) {
    // An unmoved row keeps the score its detector stored, not one recomputed here.
    if (best.first == row[0] && best.last == row[1]) return;
    row[0] = best.first;
    row[1] = best.last;
    row[2] = StoreScore(best.score);
}

}  // namespace

// Markers first..last themselves are never tested, so heterozygous markers inside the row do not
// shorten the stretch.
Stretch OneCopyStretch(const Vector<float>& baf, int first, int last) {
    const int n = baf.dim();
    // First marker after the nearest heterozygous marker before i (0 if none).
    const auto runStart = [&](int i) {
        while (i > 0 && !IsHeterozygous(baf[i - 1])) --i;
        return i;
    };
    // Last marker before the nearest heterozygous marker after i (n - 1 if none).
    const auto runEnd = [&](int i) {
        while (i < n - 1 && !IsHeterozygous(baf[i + 1])) ++i;
        return i;
    };
    // With a heterozygous marker at 40 only and a row starting at 45, runStart gives 41; marker 39
    // is not heterozygous, so lo moves on to 0. Were 39 heterozygous too, lo would stay 41. The
    // tests on lo and hi keep the look beyond the blocking marker inside the array.
    Stretch stretch{runStart(first), runEnd(last)};
    if (stretch.lo >= 2 && !IsHeterozygous(baf[stretch.lo - 2]))
        stretch.lo = runStart(stretch.lo - 2);
    if (stretch.hi <= n - 3 && !IsHeterozygous(baf[stretch.hi + 2]))
        stretch.hi = runEnd(stretch.hi + 2);
    return stretch;
}

// Adds in ascending marker order; BestWindow sums in the same order, so float rounding cannot make
// equal windows score differently.
float WindowScore(const float* x, int a, int b) {
    float sum = 0.0f;
    for (int k = a; k <= b; ++k) sum += x[k];
    return sum * SegmentWeight(b - a + 1);
}

// Tries each allowed start with each allowed end, extending one running sum per start. The row
// must hold at least one marker, since its mean divides by the length.
RefinedWindow BestWindow(const Vector<float>& signal, int first, int last, Stretch stretch,
                         int minLen, MeanBound bound) {
    const float* x = signal.data();
    const int s = first;
    const int e = last;
    float rowSum = 0.0f;
    for (int k = s; k <= e; ++k) rowSum += x[k];
    const float half = 0.5f * (rowSum / static_cast<float>(e - s + 1));

    // The row itself is the starting best without being checked against minLen or bound, so it is
    // returned whenever no candidate beats it.
    RefinedWindow best{s, e, WindowScore(x, s, e)};
    const int aFrom = std::max(stretch.lo, s - kRefineReach);
    const int bTo = std::min(stretch.hi, e + kRefineReach);

    // An added block passes when its sum, taken from the row outward, is at least half the
    // row's mean per marker.
    std::vector<char> leftPasses(static_cast<std::size_t>(std::max(s - aFrom, 0)));
    float blockSum = 0.0f;
    // A failing block does not stop the loop, because a longer one may recover. With a row mean of
    // 0.5, half is 0.25: an added 0.125 fails alone, but with a following 0.5 the sum 0.625
    // reaches 2 * 0.25 and passes.
    for (int a = s - 1; a >= aFrom; --a) {
        blockSum += x[a];
        leftPasses[static_cast<std::size_t>(a - aFrom)] = blockSum >=
                                                          half * static_cast<float>(s - a);
    }
    std::vector<char> rightPasses(static_cast<std::size_t>(std::max(bTo - e, 0)));
    blockSum = 0.0f;
    for (int b = e + 1; b <= bTo; ++b) {
        blockSum += x[b];
        rightPasses[static_cast<std::size_t>(b - e - 1)] = blockSum >=
                                                           half * static_cast<float>(b - e);
    }

    for (int a = aFrom; a <= e; ++a) {
        if (a < s && !leftPasses[static_cast<std::size_t>(a - aFrom)]) continue;
        // Ending no earlier than s, and starting no later than e, keeps a marker of the row in the
        // window. For row 50..59, start 45 first sums 45..49 and then tries ends from 50, while
        // start 57 tries ends from 57.
        const int bFrom = std::max(a, s);
        float sum = 0.0f;
        for (int k = a; k < bFrom; ++k) sum += x[k];
        for (int b = bFrom; b <= bTo; ++b) {
            // Must come before the checks that skip this end, or later ends would miss the marker.
            sum += x[b];
            const int L = b - a + 1;
            if (L < minLen) continue;
            if (b > e && !rightPasses[static_cast<std::size_t>(b - e - 1)]) continue;
            const float score = sum * SegmentWeight(L);
            if (!PassesMeanBound(bound, StoreScore(score), L)) continue;
            // The strict comparison is what keeps the earlier candidate on ties, and it also
            // rejects a score that is not a number.
            if (score > best.score) best = {a, b, score};
        }
    }
    return best;
}

Matrix<int> RefineOneCopyDeletions(const Matrix<int>& table, const Vector<float>& negatedLrr,
                                   const Vector<float>& baf, int minLen) {
    std::vector<Row> rows = ReportedRows(table, 2);
    for (Row& row : rows) {
        const Stretch stretch = OneCopyStretch(baf, row[0], row[1]);
        MoveDeletion(
            row, BestWindow(negatedLrr, row[0], row[1], stretch, minLen, MeanBound::kAtMostTen));
    }
    return KeepStrongestDisjoint(rows, 2, table.num_cols());
}

Matrix<int> RefineHomozygousDeletions(const Matrix<int>& table, const Vector<float>& negatedLrr,
                                      int minLen) {
    // No BAF is consulted here, so only the chromosome's ends and kRefineReach limit growth.
    std::vector<Row> rows = ReportedRows(table, 2);
    const Stretch chromosome{0, negatedLrr.dim() - 1};
    for (Row& row : rows)
        MoveDeletion(
            row, BestWindow(negatedLrr, row[0], row[1], chromosome, minLen, MeanBound::kAboveTen));
    return KeepStrongestDisjoint(rows, 2, table.num_cols());
}

Matrix<int> RefineDuplications(const Matrix<int>& table, const Vector<float>& lrr, int minLen,
                               LocalDuplicationSearch& search) {
    std::vector<Row> rows = ReportedRows(table, 3);
    const Stretch chromosome{0, lrr.dim() - 1};
    for (Row& row : rows) {
        const RefinedWindow best = BestWindow(lrr, row[0], row[1], chromosome, minLen,
                                              MeanBound::kNone);
        // An unmoved row keeps both of its scores and skips the BAF lookup.
        if (best.first == row[0] && best.last == row[1]) continue;
        const int lrrScore = StoreScore(best.score);
        const BafTerms terms = search.bafTerms(best.first, best.last);
        const float combined = CombinedDuplicationScore(terms.e * terms.f, terms.f * terms.f,
                                                        best.score, kDuplicationLrrShift,
                                                        best.last - best.first + 1);
        int score;
        if (std::isnan(combined)) {
            score = std::max(lrrScore, row[3]);
        } else {
            score = StoreScore(combined);
            // Rejecting the move leaves the whole row as it was, old ends and old LRR score
            // included.
            if (score < row[3]) continue;
        }
        row = {best.first, best.last, lrrScore, score};
    }
    return KeepStrongestDisjoint(rows, 3, table.num_cols());
}

}  // namespace arraycnv
