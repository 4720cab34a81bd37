#include "normalise/gc_adjustment.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "containers/order_statistics.h"
#include "store/missing_lrr.h"

namespace arraycnv {
namespace {

// Tukey's biweight tuning constant: 95% efficiency at normal residuals.
constexpr double kBiweightC = 4.685;
constexpr int kBiweightRounds = 6;
constexpr int kMostColumns = 4;
constexpr int kMostTerms = 1 + kMostColumns;
// A chip has far more markers than the wave's shape needs; a fixed stride keeps the fit's cost
// a small part of a sample's.
constexpr std::size_t kMostFitMarkers = 50000;
constexpr int kShapeBins = 40;
constexpr int kMarkersPerBin = 250;
constexpr int kFewestBins = 4;

// Solves the p x p symmetric system a b = r in place by Cholesky; false when a is not
// positive definite.
bool SolveNormalEquations(double* a, double* r, int p) {
    for (int j = 0; j < p; ++j) {
        double d = a[j * p + j];
        for (int k = 0; k < j; ++k) d -= a[j * p + k] * a[j * p + k];
        if (!(d > 1e-12 * std::max(1.0, std::fabs(a[j * p + j])))) return false;
        d = std::sqrt(d);
        a[j * p + j] = d;
        for (int i = j + 1; i < p; ++i) {
            double s = a[i * p + j];
            for (int k = 0; k < j; ++k) s -= a[i * p + k] * a[j * p + k];
            a[i * p + j] = s / d;
        }
    }
    for (int i = 0; i < p; ++i) {
        double s = r[i];
        for (int k = 0; k < i; ++k) s -= a[i * p + k] * r[k];
        r[i] = s / a[i * p + i];
    }
    for (int i = p - 1; i >= 0; --i) {
        double s = r[i];
        for (int k = i + 1; k < p; ++k) s -= a[k * p + i] * r[k];
        r[i] = s / a[i * p + i];
    }
    return true;
}

// Terms of the linear fit at marker g: 1, then the standardised columns.
void Terms(const GcDesign& design, int g, double* x) {
    x[0] = 1.0;
    for (int k = 0; k < design.columns(); ++k) x[1 + k] = design.z(g, k);
}

// Weighted least squares of y on the terms over the fit markers (weights empty: all 1);
// false when singular.
bool WeightedFit(const GcDesign& design, const std::vector<int>& used, const float* y,
                 const std::vector<double>& weight, std::vector<double>& beta) {
    const int p = 1 + design.columns();
    double a[kMostTerms * kMostTerms] = {};
    double r[kMostTerms] = {};
    double x[kMostTerms];
    for (std::size_t i = 0; i < used.size(); ++i) {
        const double w = weight.empty() ? 1.0 : weight[i];
        if (w == 0.0) continue;
        Terms(design, used[i], x);
        for (int j = 0; j < p; ++j) {
            const double wx = w * x[j];
            r[j] += wx * y[used[i]];
            for (int k = 0; k <= j; ++k) a[j * p + k] += wx * x[k];
        }
    }
    for (int j = 0; j < p; ++j)
        for (int k = j + 1; k < p; ++k) a[j * p + k] = a[k * p + j];
    if (!SolveNormalEquations(a, r, p)) return false;
    beta.assign(r, r + p);
    return true;
}

double Fitted(const GcDesign& design, int g, const std::vector<double>& beta) {
    double x[kMostTerms];
    Terms(design, g, x);
    double sum = 0.0;
    for (int j = 0; j <= design.columns(); ++j) sum += beta[static_cast<std::size_t>(j)] * x[j];
    return sum;
}

double Index(const GcDesign& design, int g, const std::vector<double>& slopes) {
    double u = 0.0;
    for (int k = 0; k < design.columns(); ++k)
        u += slopes[static_cast<std::size_t>(k)] * design.z(g, k);
    return u;
}

// Step 1: the robust linear fit; false when singular.
bool RobustLinearFit(const GcDesign& design, const std::vector<int>& used, const float* y,
                     std::vector<double>& beta, double& scale) {
    std::vector<double> weight, residual(used.size()), magnitude(used.size());
    if (!WeightedFit(design, used, y, weight, beta)) return false;
    for (int round = 0; round < kBiweightRounds; ++round) {
        for (std::size_t i = 0; i < used.size(); ++i) {
            residual[i] = y[used[i]] - Fitted(design, used[i], beta);
            magnitude[i] = std::fabs(residual[i]);
        }
        scale = kMadToSd * UpperMedian(magnitude);
        if (!(scale > 0.0)) return true;
        weight.resize(used.size());
        const double limit = kBiweightC * scale;
        for (std::size_t i = 0; i < used.size(); ++i) {
            const double u = residual[i] / limit;
            weight[i] = std::fabs(u) < 1.0 ? (1.0 - u * u) * (1.0 - u * u) : 0.0;
        }
        if (!WeightedFit(design, used, y, weight, beta)) return false;
    }
    return true;
}

// Step 2: knots and levels of the shape from the fit markers in order of their index.
void ShapeOf(std::vector<std::pair<double, float>>& byIndex, GcFit& fit) {
    std::sort(byIndex.begin(), byIndex.end());
    const std::size_t n = byIndex.size();
    const std::size_t bins = std::min<std::size_t>(kShapeBins,
                                                   n / static_cast<std::size_t>(kMarkersPerBin));
    std::vector<double> values;
    for (std::size_t b = 0; b < bins; ++b) {
        const std::size_t from = b * n / bins, to = (b + 1) * n / bins;
        const double knot = byIndex[(from + to) / 2].first;
        // Markers of equal index (GC given in whole percent) can fill several bins: one knot.
        if (!fit.knots.empty() && knot <= fit.knots.back()) continue;
        values.clear();
        for (std::size_t i = from; i < to; ++i) values.push_back(byIndex[i].second);
        fit.knots.push_back(knot);
        fit.levels.push_back(UpperMedian(values));
    }
}

// The shape at index u: linear between knots, flat beyond the outer ones.
double ShapeAt(const GcFit& fit, double u) {
    const std::vector<double>& k = fit.knots;
    if (u <= k.front()) return fit.levels.front();
    if (u >= k.back()) return fit.levels.back();
    // The last knot at or below u, by a search without branches on u: the indices are as
    // random as the genome's GC, and a mispredicted branch per step would cost more than the
    // rest of the marker's work.
    std::size_t low = 0, length = k.size();
    while (length > 1) {
        const std::size_t half = length / 2;
        low = k[low + half] <= u ? low + half : low;
        length -= half;
    }
    const double t = (u - k[low]) / (k[low + 1] - k[low]);
    return fit.levels[low] + t * (fit.levels[low + 1] - fit.levels[low]);
}

}  // namespace

GcDesign::GcDesign(const GcCovariates& gc) {
    const std::size_t n = gc.empty() ? 0 : gc.percent[0].size();
    std::vector<std::size_t> usable;
    std::vector<double> mean, sd;
    for (std::size_t k = 0; k < gc.percent.size() && usable.size() < kMostColumns; ++k) {
        const auto spread = UsableSpread(gc.percent[k]);
        if (!spread) continue;
        usable.push_back(k);
        mean.push_back(spread->mean);
        sd.push_back(spread->sd);
    }
    columns_ = static_cast<int>(usable.size());
    complete_.assign(n, columns_ > 0 ? 1 : 0);
    z_.assign(n * usable.size(), 0.0f);
    for (std::size_t g = 0; g < n; ++g)
        for (std::size_t k = 0; k < usable.size(); ++k) {
            const float v = gc.percent[usable[k]][g];
            if (!std::isfinite(v)) {
                complete_[g] = 0;
                continue;
            }
            z_[g * usable.size() + k] = static_cast<float>((v - mean[k]) / sd[k]);
        }
}

Vector<float> GcAdjustedLrr(const Vector<float>& lrr, const GcDesign& design, GcFit* fit) {
    Vector<float> adjusted(lrr);
    AdjustLrrForGc(adjusted, design, fit);
    return adjusted;
}

void AdjustLrrForGc(Vector<float>& lrr, const GcDesign& design, GcFit* fit) {
    GcFit result;
    const int n = std::min(lrr.dim(), design.markers());
    float* y = lrr.data();
    std::vector<int> usable;
    for (int g = 0; g < n; ++g)
        if (design.complete(g) && IsUsableLrr(y[g])) usable.push_back(g);
    const std::size_t stride = std::max<std::size_t>(
        1, (usable.size() + kMostFitMarkers - 1) / kMostFitMarkers);
    std::vector<int> used;
    for (std::size_t i = 0; i < usable.size(); i += stride) used.push_back(usable[i]);
    result.markers = static_cast<int>(used.size());

    std::vector<double> beta;
    const bool enough = design.columns() > 0 && result.markers >= kFewestBins * kMarkersPerBin;
    if (enough && RobustLinearFit(design, used, y, beta, result.residualScale)) {
        result.slopes.assign(beta.begin() + 1, beta.end());
        std::vector<std::pair<double, float>> byIndex;
        byIndex.reserve(used.size());
        std::vector<double> values;
        values.reserve(used.size());
        for (const int g : used) {
            byIndex.emplace_back(Index(design, g, result.slopes), y[g]);
            values.push_back(y[g]);
        }
        result.level = UpperMedian(values);
        ShapeOf(byIndex, result);
        result.applied = result.knots.size() >= 2;
    }
    if (result.applied)
        for (const int g : usable)
            y[g] = static_cast<float>(
                y[g] - (ShapeAt(result, Index(design, g, result.slopes)) - result.level));
    if (fit) *fit = std::move(result);
}

}  // namespace arraycnv
