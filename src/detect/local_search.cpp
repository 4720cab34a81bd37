/*
 * Looks around a candidate duplication for the run of markers with the best combined LRR and BAF
 * score, and supplies the BAF terms of single blocks. The search loads a widened window, factors
 * one LD block per start and takes the forms of all wanted lengths from it; these become BAF
 * terms, then scores. The single-block path uses the same window and inverse objects but remembers
 * its answers by block. Because both paths share that scratch, each loads its own window before
 * computing.
 */
#include "detect/local_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "detect/segment_scan.h"

namespace arraycnv {

namespace {

constexpr int kWindowMargin = 10;
static_assert(kMaxLocalSearchLength <= BlockInverse::kMaxBatchedBlock,
              "every start's blocks have their forms computed together");

void RequireRange(int first, int last, int markerCount, const char* what) {
    if (first < 0 || first > last || last >= markerCount) {
        throw std::invalid_argument(std::string(what) + ": markers " + std::to_string(first) +
                                    ".." + std::to_string(last) + " are not within 0.." +
                                    std::to_string(markerCount - 1));
    }
}

// Entry L is SegmentWeight(L) for the sub-segment lengths 1..20; entry 0 is unused.
const std::array<float, kMaxLocalSearchLength + 1>& InverseRoots() {
    // Built on the first call and reused afterwards, so the inner loop of the search takes no
    // square root for its weights.
    static const std::array<float, kMaxLocalSearchLength + 1> table = [] {
        std::array<float, kMaxLocalSearchLength + 1> t{};
        for (int L = 1; L <= kMaxLocalSearchLength; ++L) t[L] = SegmentWeight(L);
        return t;
    }();
    return table;
}

// With uMu = 4 and aMu = 6 this gives f = 2 and e = 3, so callers get e * f = 6 and f * f = 4
// back. When f is 0, the product e * f is not a number, which the callers' comparisons or checks
// then handle.
BafTerms TermsFromForms(const BlockForms& forms) {
    const float f = static_cast<float>(std::sqrt(static_cast<double>(forms.uMu)));
    return {f, forms.aMu / f};
}

}  // namespace

// With ef = 6, ff = 4, zLrr = 2, lrrShift = 1 and L = 4, the numerator is 6 + 2 * 1 * 2 = 10 and
// the denominator sqrt(4 + 4), giving about 3.54. The numerator is rounded to float before the
// double division, so merging the two steps could change the last digits.
float CombinedDuplicationScore(float ef, float ff, float zLrr, double lrrShift, int L) {
    const double rootL = MarkerCountRoot(L);
    const float numerator = static_cast<float>(static_cast<double>(ef) +
                                               static_cast<double>(zLrr) * lrrShift * rootL);
    const double denominator = std::sqrt(static_cast<double>(ff) +
                                         lrrShift * lrrShift * static_cast<double>(L));
    return static_cast<float>(static_cast<double>(numerator) / denominator);
}

// Only a reference to lrr is kept, so that vector must outlive the object. The panel may have more
// rows than there are markers, but not fewer.
LocalDuplicationSearch::LocalDuplicationSearch(const Vector<float>& baf, const Vector<float>& lrr,
                                               const DuplicationTables& tables)
    : lrr_(lrr), window_(tables, baf) {
    const int n = lrr.dim();
    if (baf.dim() != n || tables.popBAF.dim() != n || tables.genotypes.num_rows() < n) {
        throw std::invalid_argument("local duplication search: " + std::to_string(n) +
                                    " LRR values but " + std::to_string(baf.dim()) +
                                    " BAF values, " + std::to_string(tables.popBAF.dim()) +
                                    " population frequencies and " +
                                    std::to_string(tables.genotypes.num_rows()) + " panel rows");
    }
    if (tables.zScoreTable.num_rows() != kBafRows ||
        tables.zScoreTable.num_cols() != kFrequencyColumns ||
        tables.ncpBAFMean.dim() != kFrequencyColumns || tables.corLDStd.dim() != kLdTableSize) {
        throw std::invalid_argument("local duplication search: model tables of the wrong size");
    }
}

LocalSearchResult LocalDuplicationSearch::search(int first, int last, int minLen, int maxLen,
                                                 double lrrShift) {
    if (minLen < 1 || maxLen > kMaxLocalSearchLength) {
        throw std::invalid_argument("local duplication search: segment lengths " +
                                    std::to_string(minLen) + ".." + std::to_string(maxLen) +
                                    " are not within 1.." + std::to_string(kMaxLocalSearchLength));
    }
    const int n = lrr_.dim();
    RequireRange(first, last, n, "local duplication search");
    // The margin is cut at the chromosome ends: first = 4, last = 12 and n = 100 give the window
    // 0..22, so W = 23.
    const int ws = std::max(first - kWindowMargin, 0);
    const int we = std::min(last + kWindowMargin, n - 1);
    const int W = we - ws + 1;

    LocalSearchResult result{ws, ws, 0, 0};
    // A candidate starting at r ends at position W - 2 at the latest.
    if (W - 1 < minLen || maxLen < minLen) return result;
    // No block of the scan is longer than maxLen.
    window_.load(ws, we, maxLen - 1);

    const std::array<float, kMaxLocalSearchLength + 1>& inverseRoot = InverseRoots();
    // The starting value lies far below zero so that a negative score can still win; the result is
    // then the least bad candidate, not the empty one.
    float best = -1000.0f;
    const float* lrr = lrr_.data() + ws;
    std::array<BlockForms, kMaxLocalSearchLength> forms;
    for (int r = 0; r + minLen <= W - 1; ++r) {
        // Keeps the last candidate marker at position W - 2: with W = 23 and r = 15, at most 7
        // markers fit, ending at 21.
        const int longest = std::min(maxLen, W - 1 - r);
        // The block begins on the diagonal at (r, r) and is factored once at its greatest length.
        // The shorter blocks of this start are its leading parts, so their forms come from the
        // same factor, with forms[0] belonging to minLen.
        inverse_.factor(window_.ldRow(r) + r, window_.ldStride(), longest);
        const float* u = window_.mu() + r;
        const float* a = window_.z() + r;
        inverse_.leadingBlockForms(u, a, minLen, longest, forms.data());
        float sum = 0.0f;
        for (int L = 1; L <= longest; ++L) {
            sum += lrr[r + L - 1];
            // Lengths below minLen are not scored, but their values must already be in the running
            // sum.
            if (L < minLen) continue;
            const float zL = sum * inverseRoot[L];
            const BafTerms terms = TermsFromForms(forms[L - minLen]);
            const float score = CombinedDuplicationScore(terms.e * terms.f, terms.f * terms.f, zL,
                                                         lrrShift, L);
            // Strictly greater: ties keep the earlier candidate, and NaN is never selected.
            if (score > best) {
                best = score;
                result = {ws + r, ws + r + L - 1, StoreScore(zL), StoreScore(score)};
            }
        }
    }
    return result;
}

// Cached terms are found by the marker range alone, so the BAF signal and tables must not change
// during the object's life. Unlike the search, this sets no upper limit on the block length.
BafTerms LocalDuplicationSearch::bafTerms(int a, int b) {
    RequireRange(a, b, lrr_.dim(), "duplication BAF terms");
    // The range check has ruled out negative indices, so each half holds its index exactly and no
    // two blocks share a key: a = 2, b = 5 gives 2 * 2^32 + 5.
    const std::uint64_t block = std::uint64_t{static_cast<std::uint32_t>(a)} << 32 |
                                static_cast<std::uint32_t>(b);
    if (const auto known = knownTerms_.find(block); known != knownTerms_.end())
        return known->second;
    window_.load(a, b, b - a);
    const int m = b - a + 1;
    // The factor has to come before the inversion, which works on what it left in inverse_.
    inverse_.factor(window_.ldRow(0), window_.ldStride(), m);
    inverse_.invert(m);
    const BafTerms terms = TermsFromForms(
        ComputeBlockForms(inverse_, window_.mu(), window_.z(), m));
    knownTerms_.emplace(block, terms);
    return terms;
}

// Builds a new searcher for each call, so nothing is reused between calls; repeated searches on
// one chromosome are better served by one LocalDuplicationSearch.
Vector<int> SearchLocallyForDuplication(const Vector<float>& baf, const Vector<float>& lrr,
                                        int first, int last, const GenotypeMatrix& genotypes,
                                        int minLen, int maxLen, const Vector<float>& popBAF,
                                        const Matrix<float>& zScoreTable,
                                        const Vector<float>& ncpBAFMean, double lrrShift,
                                        const Vector<float>& corLDStd) {
    const DuplicationTables tables{genotypes, popBAF, zScoreTable, ncpBAFMean, corLDStd};
    LocalDuplicationSearch searcher(baf, lrr, tables);
    const LocalSearchResult best = searcher.search(first, last, minLen, maxLen, lrrShift);
    Vector<int> out(4, 0);
    out[0] = best.first;
    out[1] = best.last;
    out[2] = best.lrrScore;
    out[3] = best.score;
    return out;
}

}  // namespace arraycnv
