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

}  // namespace arraycnv
