#include "normalise/gc_adjustment.h"

#include <algorithm>
#include <cmath>

#include "normalise/lrr_gap_fill.h"

namespace arraycnv {
namespace {

// Tukey's biweight tuning constant: 95% efficiency at normal residuals.
constexpr double kBiweightC = 4.685;
// Turns a median absolute residual into a normal SD.
constexpr double kMadToSd = 1.4826;
constexpr int kBiweightRounds = 6;
// A fit needs this many markers per term; fewer leave the LRR as it is.
constexpr int kMarkersPerTerm = 20;
constexpr int kMostTerms = 1 + 2 * 8;

bool GoodLrr(float v) { return v > kMissingLrrBound && std::isfinite(v); }

// Terms of marker g: 1, then z and z^2 per column.
void Terms(const GcDesign& design, int g, double* x) {
    x[0] = 1.0;
    for (int k = 0; k < design.columns(); ++k) {
        const double z = design.z(g, k);
        x[1 + 2 * k] = z;
        x[2 + 2 * k] = z * z;
    }
}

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

// Weighted least squares over the fit markers; false when singular.
bool WeightedFit(const GcDesign& design, const std::vector<int>& used, const float* y,
                 const std::vector<double>& weight, std::vector<double>& beta) {
    const int p = design.terms();
    double a[kMostTerms * kMostTerms] = {};
    double r[kMostTerms] = {};
    double x[kMostTerms];
    for (std::size_t i = 0; i < used.size(); ++i) {
        const double w = weight.empty() ? 1.0 : weight[i];
        if (w == 0.0) continue;
        const int g = used[i];
        Terms(design, g, x);
        for (int j = 0; j < p; ++j) {
            const double wx = w * x[j];
            r[j] += wx * y[g];
            for (int k = 0; k <= j; ++k) a[j * p + k] += wx * x[k];
        }
    }
    for (int j = 0; j < p; ++j)
        for (int k = j + 1; k < p; ++k) a[j * p + k] = a[k * p + j];
    if (!SolveNormalEquations(a, r, p)) return false;
    beta.assign(r, r + p);
    return true;
}

double Predict(const GcDesign& design, int g, const std::vector<double>& beta, int firstTerm) {
    double x[kMostTerms];
    Terms(design, g, x);
    double sum = 0.0;
    for (int j = firstTerm; j < design.terms(); ++j) sum += beta[static_cast<std::size_t>(j)] * x[j];
    return sum;
}

}  // namespace

GcDesign::GcDesign(const GcCovariates& gc) {
    const std::size_t n = gc.empty() ? 0 : gc.percent[0].size();
    std::vector<std::size_t> usable;
    std::vector<double> mean, sd;
    for (std::size_t k = 0; k < gc.percent.size() && usable.size() < 8; ++k) {
        double sum = 0.0;
        long count = 0;
        for (const float v : gc.percent[k])
            if (std::isfinite(v)) {
                sum += v;
                ++count;
            }
        if (count < 2) continue;
        const double m = sum / static_cast<double>(count);
        double squares = 0.0;
        for (const float v : gc.percent[k])
            if (std::isfinite(v)) squares += (v - m) * (v - m);
        const double s = std::sqrt(squares / static_cast<double>(count - 1));
        if (!(s > 1e-6)) continue;
        usable.push_back(k);
        mean.push_back(m);
        sd.push_back(s);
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
    std::vector<int> used;
    for (int g = 0; g < n; ++g)
        if (design.complete(g) && GoodLrr(y[g])) used.push_back(g);
    result.markers = static_cast<int>(used.size());
    std::vector<double> beta, weight, residual(used.size()), magnitude(used.size());
    bool solved = design.columns() > 0 &&
                  result.markers >= kMarkersPerTerm * design.terms() &&
                  WeightedFit(design, used, y, weight, beta);
    for (int round = 0; solved && round < kBiweightRounds; ++round) {
        for (std::size_t i = 0; i < used.size(); ++i) {
            residual[i] = y[used[i]] - Predict(design, used[i], beta, 0);
            magnitude[i] = std::fabs(residual[i]);
        }
        const auto middle = magnitude.begin() + static_cast<std::ptrdiff_t>(magnitude.size() / 2);
        std::nth_element(magnitude.begin(), middle, magnitude.end());
        const double scale = kMadToSd * *middle;
        result.residualScale = scale;
        if (!(scale > 0.0)) break;
        weight.resize(used.size());
        const double limit = kBiweightC * scale;
        for (std::size_t i = 0; i < used.size(); ++i) {
            const double u = residual[i] / limit;
            weight[i] = std::fabs(u) < 1.0 ? (1.0 - u * u) * (1.0 - u * u) : 0.0;
        }
        solved = WeightedFit(design, used, y, weight, beta);
    }
    if (solved) {
        result.applied = true;
        result.coefficients = beta;
        for (const int g : used) y[g] = static_cast<float>(y[g] - Predict(design, g, beta, 1));
    }
    if (fit) *fit = std::move(result);
}

}  // namespace arraycnv
