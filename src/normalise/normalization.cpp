#include "normalise/normalization.h"

#include <cmath>
#include <utility>
#include <vector>

#include "containers/order_statistics.h"
#include "normalise/lrr_gap_fill.h"
#include "store/intensity.h"

namespace arraycnv {

namespace {

// The heterozygous band, compared on the float widened to double against double bounds, so
// that the floats nearest to 0.3 and 0.7 fall inside.
bool inHeterozygousBand(float b) {
    const double wide = b;
    return wide < 0.7 && wide > 0.3;
}

// Median of the chi-square distribution with one degree of freedom: the median squared
// deviation of normal values divided by it estimates their variance.
constexpr double kChiSquare1Median = 0.4549;

// Constants of the inverse-error-function approximation. Pi is the 8-digit value on purpose:
// normal scores must agree to the last bit, and the full double pi moves them in the eighth
// decimal.
constexpr double kPi = 3.1415926;
constexpr double kWinitzkiA = 0.14001228868967908;
constexpr double kWinitzkiK = (2.0 / kPi) / kWinitzkiA;
constexpr double kSqrt2 = 1.4142135623730951;

// The normal score of each rank 0..n-1 among n values, as stored: a function of n alone, so
// each thread keeps the scores of the last n it normalised (every sample of a run has the
// same) instead of working out a quantile per marker and sample.
const std::vector<float>& RankNormalScores(int n) {
    thread_local std::vector<float> scores;
    thread_local int scoresOf = -1;
    if (scoresOf != n) {
        scores.resize(static_cast<std::size_t>(n));
        const double count = n;
        for (int r = 0; r < n; ++r)
            scores[static_cast<std::size_t>(r)] = static_cast<float>(qnorm((r + 0.5) / count));
        scoresOf = n;
    }
    return scores;
}

// Replaces every LRR value within thr of 0 by the normal score of its rank among all values
// (its place in the tagged sort's arrangement, as qrank gives it), and divides the values
// beyond by sd. The values are visited in that arrangement, so that the scores and the sorted
// values are read in order and only the writes go back to the markers' places.
void toNormalScores(Vector<float>& lrr, float sd, float thr) {
    const int n = lrr.dim();
    Vector<float> sorted(lrr);
    Vector<int> marker(n, 0);
    for (int k = 0; k < n; ++k) marker[k] = k;
    qsort(sorted, 0, n - 1, marker);
    const std::vector<float>& scores = RankNormalScores(n);
    float* v = lrr.data();
    for (int rank = 0; rank < n; ++rank) {
        const float x = sorted[rank];
        v[marker[rank]] = x > thr || x < -thr ? x / sd : scores[static_cast<std::size_t>(rank)];
    }
}

// Shifts the heterozygous band so that its mean becomes 0.5.
void recentreBaf(Vector<float>& baf) {
    const float bm = BAFMean(baf);
    float* b = baf.data();
    for (int l = 0; l < baf.dim(); ++l) {
        if (inHeterozygousBand(b[l])) b[l] = (b[l] - bm) + 0.5f;
    }
}

}  // namespace

Vector<float> NormalizeSample(Vector<float>& lrr, Vector<float>& baf, int c) {
    Vector<float> figures(2, 0.0f);
    // Without markers there is nothing to measure; a spread of 1 keeps the sample below the
    // calling quality gate.
    if (lrr.dim() == 0) {
        figures[1] = 1.0f;
        return figures;
    }
    const float med = quickMedian(lrr);
    const float sd = stand1(lrr, med);
    figures[0] = med;
    figures[1] = sd;

    FillAndCentreLrr(lrr, med);
    const float thr = static_cast<float>(c) * sd;
    toNormalScores(lrr, sd, thr);
    recentreBaf(baf);
    return figures;
}

float stand1(Vector<float> x, float m) {
    float* v = x.data();
    for (int i = 0; i < x.dim(); ++i) {
        const float d = v[i] - m;
        v[i] = d * d;
    }
    const float q = quickMedian(std::move(x));
    const float s = static_cast<float>(std::sqrt(q / kChiSquare1Median));
    return s == 0.0f ? 1.0f : s;
}

float BAFMean(const Vector<float>& b) {
    float sum = 0.0f;
    int count = 0;
    for (const float value : b) {
        if (inHeterozygousBand(value)) {
            sum = sum + value;
            ++count;
        }
    }
    return sum / static_cast<float>(count);
}

double qnorm(double p) {
    const double x = p + p - 1.0;
    const double L = std::log(1.0 - x * x);
    const double B = kWinitzkiK + L / 2.0;
    const double s = std::sqrt(B * B - L / kWinitzkiA);
    double y = std::sqrt(s - B);
    if (x < 0) y = -y;
    return kSqrt2 * y;
}

Vector<float> Intensity::Normalization_Single(int c) { return NormalizeSample(LRR, BAF, c); }

}  // namespace arraycnv
