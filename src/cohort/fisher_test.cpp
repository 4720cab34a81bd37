#include "cohort/fisher_test.h"

#include <algorithm>
#include <cmath>

namespace arraycnv {
namespace {

// Log of the hypergeometric probability of x in the table's top-left cell.
double LogTableProbability(int x, int row1, int col1, int n) {
    auto logChoose = [](int m, int k) {
        return std::lgamma(m + 1.0) - std::lgamma(k + 1.0) - std::lgamma(m - k + 1.0);
    };
    return logChoose(col1, x) + logChoose(n - col1, row1 - x) - logChoose(n, row1);
}

}  // namespace

FisherPValues FisherExactTest(int a, int b, int c, int d) {
    const int row1 = a + b, col1 = a + c, n = a + b + c + d;
    if (n == 0) return {};
    const int low = std::max(0, row1 + col1 - n), high = std::min(row1, col1);
    const double observed = LogTableProbability(a, row1, col1, n);
    double p = 0.0, tied = 0.0;
    for (int x = low; x <= high; ++x) {
        const double logP = LogTableProbability(x, row1, col1, n);
        if (logP > observed + 1e-7) continue;
        p += std::exp(logP);
        if (logP >= observed - 1e-7) tied += std::exp(logP);
    }
    return {std::min(1.0, p), std::min(1.0, p - 0.5 * tied)};
}

double FisherExactP(int a, int b, int c, int d) { return FisherExactTest(a, b, c, d).p; }

std::vector<NullMidP> FisherMidPNull(int rowTotal, int columnTotal, int n, double minProbability) {
    if (n == 0) return {{1.0, 1.0}};  // as FisherExactTest gives an empty table
    const int low = std::max(0, rowTotal + columnTotal - n);
    const int high = std::min(rowTotal, columnTotal);
    std::vector<double> logP;
    for (int x = low; x <= high; ++x)
        logP.push_back(LogTableProbability(x, rowTotal, columnTotal, n));
    // A table's p sums the tables no likelier than it: with the log-probabilities sorted, a
    // prefix of their probabilities, and its ties a stretch within the tolerance.
    std::vector<double> sorted = logP;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> below(sorted.size() + 1, 0.0);  // probability of the first i sorted
    for (std::size_t i = 0; i < sorted.size(); ++i) below[i + 1] = below[i] + std::exp(sorted[i]);
    std::vector<NullMidP> null;
    for (const double observed : logP) {
        const double probability = std::exp(observed);
        if (probability < minProbability) continue;
        const auto upTo = std::upper_bound(sorted.begin(), sorted.end(), observed + 1e-7);
        const auto from = std::lower_bound(sorted.begin(), sorted.end(), observed - 1e-7);
        const double p = below[static_cast<std::size_t>(upTo - sorted.begin())];
        const double tied = p - below[static_cast<std::size_t>(from - sorted.begin())];
        null.push_back({std::min(1.0, p - 0.5 * tied), probability});
    }
    return null;
}

}  // namespace arraycnv
