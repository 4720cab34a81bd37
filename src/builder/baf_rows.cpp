#include "builder/baf_rows.h"

#include <algorithm>
#include <cmath>

namespace arraycnv {

namespace {

// Lower edge of row i on the BAF scale; row i spans [RowEdge(i), RowEdge(i + 1)).
double RowEdge(int i) { return i / 1000.0 - 0.0001; }

// Standard normal probability of [a, b), taken from the tail that keeps the digits.
double NormalInterval(double a, double b) {
    const double r = 1.0 / std::sqrt(2.0);
    if (a >= 0.0) return 0.5 * (std::erfc(a * r) - std::erfc(b * r));
    if (b <= 0.0) return 0.5 * (std::erfc(-b * r) - std::erfc(-a * r));
    return 1.0 - 0.5 * (std::erfc(b * r) + std::erfc(-a * r));
}

double Binomial(int n, int k, double p) {
    double c = 1.0;
    for (int j = 1; j <= k; ++j) c = c * (n - k + j) / j;
    return c * std::pow(p, k) * std::pow(1.0 - p, n - k);
}

}  // namespace

double ColumnFrequency(int c) { return (c + 1.5) / 100.0; }

int FrequencyColumn(double p) {
    const int c = static_cast<int>(100.0f * static_cast<float>(p)) - 1;
    return std::clamp(c, 0, kFrequencyColumns - 1);
}

std::vector<double> BafRowProbabilities(const SignalModel& model, int copies, int bAlleles) {
    std::vector<double> row(kBafRows, 0.0);
    double outliers = 1.0;
    if (copies > 0) {
        outliers = model.outlierFraction;
        const double centre = static_cast<double>(bAlleles) / copies;
        const double sd = model.BafSd(copies, bAlleles);
        const double weight = 1.0 - outliers;
        // Clipping puts the mass below 0 into row 0 and the mass above 1 into the last row.
        for (int i = 0; i < kBafRows; ++i) {
            const double lo = i == 0 ? -INFINITY : (RowEdge(i) - centre) / sd;
            const double hi = i == kBafRows - 1 ? INFINITY : (RowEdge(i + 1) - centre) / sd;
            row[i] = weight * NormalInterval(lo, hi);
        }
    }
    for (int i = 0; i < kBafRows; ++i) {
        const double width = std::min(RowEdge(i + 1), 1.0) - std::max(RowEdge(i), 0.0);
        row[i] += outliers * width;
    }
    return row;
}

std::vector<double> BafRowMixture(const SignalModel& model, int copies, double p) {
    std::vector<double> mixture(kBafRows, 0.0);
    for (int k = 0; k <= copies; ++k) {
        const double w = Binomial(copies, k, p);
        const std::vector<double> rows = BafRowProbabilities(model, copies, k);
        for (int i = 0; i < kBafRows; ++i) mixture[i] += w * rows[i];
    }
    return mixture;
}

}  // namespace arraycnv
