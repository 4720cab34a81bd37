/*
 * Finds duplicated stretches in an LRR signal and returns them as index rows whose scores are ints
 * in millionths. Detect drives the rest: Scan proposes windows from LRR alone, and those scoring
 * below a limit go to LocalSearch, which weighs LRR together with BAF evidence. LocalSearch takes
 * marker correlations from Haplotypes and a table, then scores candidate blocks through Inverse
 * and Bilinear. Detect keeps the strong rows, joins long ones into regions, scans those again and
 * merges both lists. Casts and the order of additions are part of the result, since a reordered
 * float sum can differ in its last bit.
 */
#ifndef ARRAYCNV_TESTS_DETECT_PLAIN_DUPLICATION_H
#define ARRAYCNV_TESTS_DETECT_PLAIN_DUPLICATION_H

// The duplication detector written out step by step, as slowly and plainly as it reads:
// one scan of every window, one haplotype estimate per marker pair from the raw panel, one
// full factorisation and inverse per candidate block, plain tables. It shares no code with
// the detector, so a fast path that drifts from these steps in a single bit shows up.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "containers/matrix.h"
#include "containers/vector.h"
#include "store/genotypes.h"

namespace arraycnv::testing::plain {

using Table = std::vector<std::array<int, 4>>;

// trunc(10^6 x score), the product in float (the scores here stay within int range).
inline int Stored(float score) { return static_cast<int>(1e6f * score); }
// The division is in float, so limits meet a rounded score: 5600000 comes back as 5.6f, which lies
// just under 5.6. Ints above 16777216 can already lose low digits in the conversion.
inline float Unstored(int v) { return static_cast<float>(v) / 1e6f; }

// Segment scan: best window per start (lengths 1..maxLen-1, strict improvement), selection
// above 3.8 with rejection by a higher start inside and clearing of the accepted window, then
// the length filter. Rows (first, last, stored score).
inline std::vector<std::array<int, 3>> Scan(const float* signal, int n, int minLen, int maxLen) {
    // Index 0 stays unused so that weight[L] belongs to length L; the size is at least 3 even for
    // a tiny maxLen.
    std::vector<float> weight(static_cast<std::size_t>(std::max(maxLen, 2)) + 1, 0.0f);
    for (int L = 1; L < static_cast<int>(weight.size()); ++L)
        weight[L] = static_cast<float>(1.0 / std::sqrt(static_cast<double>(L)));
    std::vector<float> best(n, 0.0f);
    std::vector<int> end(n, 0);
    for (int j = 0; j < n; ++j) {
        for (int L = 1; L <= maxLen - 1 && j + L <= n; ++L) {
            float sum = 0.0f;
            for (int k = j; k < j + L; ++k) sum += signal[k];
            const float T = weight[L] * sum;
            // best starts at 0, so a start without a positive window keeps 0 and fails the 3.8
            // test below. On a tie the shorter window stays.
            if (T > best[j]) best[j] = T, end[j] = j + L - 1;
        }
    }
    std::vector<std::array<int, 3>> accepted;
    for (int j = 0; j < n; ++j) {
        if (!(best[j] > 3.8f)) continue;
        bool rejected = false;
        // Starts j+1..end[j]-1 can reject the window; the start at end[j] is not asked, though the
        // clearing below does include it.
        for (int k = j + 1; k < end[j]; ++k)
            if (best[k] > best[j]) rejected = true;
        if (rejected) continue;
        accepted.push_back({j, end[j], Stored(best[j])});
        // Cleared starts fail the 3.8 test when the loop reaches them, so accepted windows come
        // out in ascending order and do not overlap.
        for (int k = j + 1; k <= end[j]; ++k) best[k] = 0.0f;
    }
    // Filtering comes last on purpose of the result: a window that is too short has already
    // cleared the starts inside it, so dropping it does not bring them back.
    std::vector<std::array<int, 3>> kept;
    for (const auto& row : accepted)
        if (row[1] - row[0] + 1 >= minLen) kept.push_back(row);
    return kept;
}

// Expectation-maximisation estimate of the haplotype frequencies (A-A, A-B, B-A, B-B) of
// panel rows row1 and row2, in single precision.
inline std::array<float, 4> Haplotypes(const GenotypeMatrix& g, int row1, int row2) {
    // A sample counts when both genotypes are 0, 1 or 2; a missing value in either row drops it
    // from the pair.
    int N[3][3] = {};
    int e = 0;
    for (int s = 0; s < g.num_cols(); ++s) {
        const int a = g[row1][s], b = g[row2][s];
        if (a >= 0 && a <= 2 && b >= 0 && b <= 2) ++N[a][b], ++e;
    }
    float n[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) n[a][b] = static_cast<float>(N[a][b]);
    // Two haplotypes per counted sample. With e = 0 the divisions below are 0/0 and the
    // frequencies become NaN, which LocalSearch reads as no correlation.
    const float twoE = static_cast<float>(2 * e);
    float h0 = 0.25f, h1 = 0.25f, h2 = 0.25f, h3 = 0.25f;
    for (int iteration = 0; iteration < 10; ++iteration) {
        // Only the double heterozygotes n[1][1] are ambiguous: w0 is their share as A-A with B-B,
        // w1 as A-B with B-A. The equal start gives 0.5 each. If one row shows a single allele, D
        // is 0 from the second iteration on and the result is NaN.
        const float D = h0 * h3 + h1 * h2;
        const float w0 = h0 * h3 / D;
        const float w1 = h1 * h2 / D;
        const float c0 = 2 * n[0][0] + n[0][1] + n[1][0] + w0 * n[1][1];
        const float c1 = n[0][1] + 2 * n[0][2] + w1 * n[1][1] + n[1][2];
        const float c2 = n[1][0] + w1 * n[1][1] + 2 * n[2][0] + n[2][1];
        const float c3 = w0 * n[1][1] + n[1][2] + n[2][1] + 2 * n[2][2];
        h0 = c0 / twoE, h1 = c1 / twoE, h2 = c2 / twoE, h3 = c3 / twoE;
    }
    return {h0, h1, h2, h3};
}

// Row-by-row factorisation: t in float, the squares' sum q in double, zero pivot when the
// remainder is not positive.
inline std::vector<std::vector<float>> Factor(const std::vector<std::vector<float>>& A) {
    const int m = static_cast<int>(A.size());
    std::vector<std::vector<float>> L(m, std::vector<float>(m, 0.0f));
    for (int j = 0; j < m; ++j) {
        double q = 0.0;
        for (int k = 0; k < j; ++k) {
            float t = 0.0f;
            for (int l = 0; l < k; ++l) t += L[k][l] * L[j][l];
            // Needs the pivot of the earlier row k, hence the row order. A zero pivot there makes
            // this an infinity or NaN instead of stopping.
            L[j][k] = (A[j][k] - t) / L[k][k];
            // Rounded to float before it joins the double sum; adding the double product directly
            // could change the last bit of the pivot.
            const float square = L[j][k] * L[j][k];
            q += square;
        }
        const double d = static_cast<double>(A[j][j]) - q;
        // For A = {1, 0.6; 0.6, 1} the second row has L[1][0] = 0.6, d = 1 - 0.36 = 0.64 and pivot
        // 0.8. A NaN remainder also ends as 0.
        L[j][j] = d > 0 ? static_cast<float>(std::sqrt(d)) : 0.0f;
    }
    return L;
}

// Inverse by forward and back substitution of each unit vector, in float.
inline std::vector<std::vector<float>> Inverse(const std::vector<std::vector<float>>& A) {
    const int m = static_cast<int>(A.size());
    const std::vector<std::vector<float>> L = Factor(A);
    std::vector<std::vector<float>> inv(m, std::vector<float>(m, 0.0f));
    for (int i = 0; i < m; ++i) {
        std::vector<float> x(m, 0.0f);
        x[i] = 1.0f;
        // Solves L y = e_i in place: x[a] needs the finished x[0..a-1], so a must rise.
        for (int a = 0; a < m; ++a) {
            for (int k = 0; k < a; ++k) x[a] = x[a] - L[a][k] * x[k];
            x[a] = x[a] / L[a][a];
        }
        // Solves with the transpose of L, read as L[k][a], from the last unknown up; the outcome
        // is column i of the inverse.
        for (int a = m - 1; a >= 0; --a) {
            for (int k = a + 1; k < m; ++k) x[a] = x[a] - L[k][a] * x[k];
            x[a] = x[a] / L[a][a];
        }
        for (int a = 0; a < m; ++a) inv[a][i] = x[a];
    }
    return inv;
}

// Computes x' M y row by row. Both vectors need at least M.size() entries, and x[j] * y[k] is
// rounded before M[j][k] is applied.
inline float Bilinear(const std::vector<float>& x, const std::vector<std::vector<float>>& M,
                      const std::vector<float>& y) {
    float sum = 0.0f;
    const int p = static_cast<int>(M.size());
    for (int j = 0; j < p; ++j)
        for (int k = 0; k < p; ++k) sum = sum + (x[j] * y[k]) * M[j][k];
    return sum;
}

// Holds references, so the tables must outlive it. lrr, baf, popBAF and the genotype rows share
// one marker index; the columns of zScoreTable and the entries of ncpBAFMean share one frequency
// index.
struct Inputs {
    const Vector<float>& lrr;
    const Vector<float>& baf;
    const GenotypeMatrix& genotypes;
    const Vector<float>& popBAF;
    const Matrix<float>& zScoreTable;
    const Vector<float>& ncpBAFMean;
    const Vector<float>& corLDStd;
};

// The local search of first..last: (first, last, stored LRR statistic, stored combined score).
inline std::array<int, 4> LocalSearch(const Inputs& in, int first, int last, int minLen, int maxLen,
                                      double lrrShift) {
    const int n = in.lrr.dim();
    // Ten markers are added on both sides and cut at the chromosome ends: 50..52 becomes 40..62,
    // so W is 23. From here r and j count from ws.
    const int ws = std::max(first - 10, 0);
    const int we = std::min(last + 10, n - 1);
    const int W = we - ws + 1;
    std::vector<float> mu(W, 0.0f), z(W, 0.0f);
    std::vector<std::vector<float>> ld(W, std::vector<float>(W, 0.0f));
    // Indexed by window length below, so maxLen must not exceed 20.
    float inverseRoot[21] = {0.0f};
    for (int L = 1; L <= 20; ++L)
        inverseRoot[L] = static_cast<float>(1.0 / std::sqrt(static_cast<double>(L)));
    // The comparison is in double, and both 0.05f and 0.95f pass it.
    const auto informative = [&](int i) {
        const double p = in.popBAF[i];
        return p >= 0.05 && p <= 0.95;
    };
    for (int r = 0; r < W; ++r) {
        const int i = ws + r;
        if (informative(i)) {
            // Each pair is estimated once and mirrored, which keeps ld symmetric; skipped pairs
            // stay 0, that is, uncorrelated.
            for (int j = r + 1; j < W; ++j) {
                if (!informative(ws + j)) continue;
                const std::array<float, 4> h = Haplotypes(in.genotypes, ws + r, ws + j);
                if (std::isnan(h[0]) || std::isnan(h[1]) || std::isnan(h[2])) continue;
                // Packs three truncated percentages into one number: 0.25, 0.25, 0.25 gives 252525
                // - 1 = 252524. The fourth frequency follows from the others. If all three are
                // below 0.01 the index is -1 and the range test skips the pair.
                const int index = 10000 * static_cast<int>(100.0f * h[0]) +
                                  100 * static_cast<int>(100.0f * h[1]) +
                                  static_cast<int>(100.0f * h[2]) - 1;
                if (index < 0 || index > 1030300) continue;
                float v = in.corLDStd[index];
                if (v < -1) v = 0;
                ld[r][j] = v;
                ld[j][r] = v;
            }
            const int c = static_cast<int>(100.0f * in.popBAF[i]) - 1;
            // The small addend guards the truncation: 0.7f is slightly below 0.7 and would land in
            // row 699, but 700.1 gives row 700. A BAF outside the table leaves mu and z at 0.
            const double rowValue = 1000.0 * (static_cast<double>(in.baf[i]) + 0.0001);
            // trunc toward zero lands in 0..1000 exactly for values in (-1, 1001).
            if (rowValue > -1.0 && rowValue < 1001.0) {
                const int row = static_cast<int>(rowValue);
                mu[r] = in.ncpBAFMean[c];
                z[r] = in.zScoreTable[row][c];
            }
        }
        // Uninformative markers get a unit diagonal too, so they keep the block invertible while
        // their zero mu and z add nothing.
        ld[r][r] = 1.0f;
    }
    std::array<int, 4> result = {0, 0, 0, 0};
    float best = -1000.0f;
    for (int r = 0; r < W; ++r) {
        // j is one past the window's last marker, so the lengths tried are minLen..maxLen.
        for (int j = r + minLen; j < W; ++j) {
            if (j - r > maxLen) continue;
            const int L = j - r;
            float s = 0.0f;
            for (int k = r; k < j; ++k) s += in.lrr[ws + k];
            const float zL = s * inverseRoot[L];
            std::vector<float> u(mu.begin() + r, mu.begin() + j), a(z.begin() + r, z.begin() + j);
            std::vector<std::vector<float>> M(L, std::vector<float>(L));
            for (int x = 0; x < L; ++x)
                for (int y = 0; y < L; ++y) M[x][y] = ld[r + x][r + y];
            M = Inverse(M);
            // With no informative marker in the window u is all zeros, f is 0 and e is 0/0, so the
            // window's score is NaN.
            const float f = static_cast<float>(std::sqrt(static_cast<double>(Bilinear(u, M, u))));
            const float e = Bilinear(a, M, u) / f;
            const float ef = e * f;
            const float ff = f * f;
            const double rootL = std::sqrt(static_cast<double>(static_cast<float>(L)));
            const float numerator = static_cast<float>(static_cast<double>(ef) +
                                                       static_cast<double>(zL) * lrrShift * rootL);
            // Weighs both statistics by their expected shifts. Four independent markers with mu 1
            // and z 4 give f = 2, ef = 16 and ff = 4; with zL = 6 and lrrShift = 1 the score is
            // (16 + 12) / sqrt(4 + 4) = 9.90.
            const double denominator = std::sqrt(static_cast<double>(ff) +
                                                 lrrShift * lrrShift * static_cast<double>(L));
            const float F = static_cast<float>(static_cast<double>(numerator) / denominator);
            // A NaN score loses this comparison. Ties keep the earlier start, then the shorter
            // window.
            if (F > best) {
                best = F;
                result = {r, j - 1, Stored(zL), Stored(F)};
            }
        }
    }
    // Back to chromosome indices. If no window won, the scores stay 0 and Detect drops the row.
    result[0] += ws;
    result[1] += ws;
    return result;
}

// The whole detector: first scan, candidates, strong candidates, long regions, re-scan and
// assembly; rows (first, last, LRR stored score, duplication stored score).
inline Table Detect(const Inputs& in, int minLen, int maxLen, float lrrShift,
                    float searchThreshold) {
    const int n = in.lrr.dim();
    const auto F = Scan(in.lrr.data(), n, minLen, maxLen);
    Table candidates;
    // With searchThreshold 5.8 the limit is about 6000000: a row at 5500000 is searched locally,
    // one at 7160000 passes with its LRR score in both columns.
    const double B = (static_cast<double>(searchThreshold) + 0.2) * 1e6;
    for (const auto& row : F) {
        if (B > static_cast<double>(row[2])) {
            const std::array<int, 4> found = LocalSearch(in, row[0], row[1], minLen, maxLen,
                                                         static_cast<double>(lrrShift));
            if (found[3] > 4000000) candidates.push_back(found);
        } else {
            candidates.push_back({row[0], row[1], row[2], row[2]});
        }
    }
    Table strong;
    for (const auto& t : candidates)
        if (static_cast<double>(Unstored(t[3])) > 5.6) strong.push_back(t);
    Table regions;
    bool open = false;
    for (const auto& t : strong) {
        const int len = t[1] - t[0] + 1;
        if (open) {
            // Local searches can move windows over each other, so d may be negative; that ends the
            // region just as a gap above 15 does.
            const int d = t[0] - regions.back()[1];
            if (0 <= d && d <= 15)
                regions.back()[1] = t[1];
            else
                open = false;
        }
        // Runs after the closing above, so the segment that ended one region can open the next.
        // Only segments over 15 markers open one, but shorter ones may extend it: (100, 119) and
        // (130, 134) give 100..134.
        if (!open && len > 15) {
            regions.push_back(t);
            open = true;
        }
    }
    Table result;
    for (const auto& region : regions) {
        const int R = region[1] - region[0] + 1;
        std::vector<float> copy(in.lrr.data() + region[0], in.lrr.data() + region[1] + 1);
        // The copy keeps windows inside the region, and passing R allows lengths up to R - 1,
        // beyond maxLen.
        for (const auto& h : Scan(copy.data(), R, minLen, R)) {
            const int len = h[1] - h[0] + 1;
            // A score is sum / sqrt(len), so this asks for a mean LRR above 1.5: 16 markers need a
            // score above 6.
            const double limit = std::sqrt(static_cast<double>(static_cast<float>(len))) *
                                 static_cast<double>(1.5f);
            if (static_cast<double>(Unstored(h[2])) > limit)
                result.push_back({h[0] + region[0], h[1] + region[0], h[2], h[2]});
        }
    }
    // Fixed before the appends, so strong rows are matched against re-scanned rows and not against
    // one another.
    const std::size_t r = result.size();
    for (const auto& t : strong) {
        bool found = false;
        for (std::size_t i = 0; i < r && !found; ++i) {
            std::array<int, 4>& f = result[i];
            if (t[0] <= f[1] && t[1] >= f[0]) {
                found = true;
                // A near match lends its combined score: (51, 71) updates (50, 69). A strong row
                // that overlaps less closely, such as (50, 60), is absorbed and the re-scanned row
                // stays as it is.
                if (std::abs(t[0] - f[0]) <= 2 && std::abs(t[1] - f[1]) <= 2) f[3] = t[3];
            }
        }
        if (!found) result.push_back(t);
    }
    return result;
}

}  // namespace arraycnv::testing::plain

#endif
