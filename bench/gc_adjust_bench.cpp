// Times the GC adjustment of one chip-sized sample (560,000 markers, the two GC columns of a
// synthesised reference) against the classic normalisation of the same sample, which every
// sample pays. bench/gc_adjust_bench.sh measures the whole caller with and without it.
#include <cmath>
#include <cstdio>
#include <random>

#include "normalise/gc_adjustment.h"
#include "normalise/normalization.h"
#include "run_times.h"

namespace {

constexpr int kMarkers = 560000;
constexpr int kRepeats = 7;

}  // namespace

int main() {
    using namespace arraycnv;
    std::mt19937 rng(17);
    std::normal_distribution<double> normal(0.0, 1.0);
    GcCovariates gc;
    gc.names = {"GC", "GC50000"};
    gc.percent.assign(2, std::vector<float>(kMarkers));
    Vector<float> raw(kMarkers, 0.0f), baf(kMarkers, 0.0f);
    double broad = 0.0, local = 0.0;
    for (int g = 0; g < kMarkers; ++g) {
        broad = 0.998 * broad + 0.063 * normal(rng);
        local = 0.9 * local + 0.436 * normal(rng);
        gc.percent[0][static_cast<std::size_t>(g)] = static_cast<float>(41.0 + 4.0 * broad);
        gc.percent[1][static_cast<std::size_t>(g)] = static_cast<float>(41.0 + 4.0 * broad +
                                                                        5.0 * local);
        raw[g] = static_cast<float>(0.16 * normal(rng) + 0.08 * std::tanh(broad + 0.5 * local));
        baf[g] = static_cast<float>(g % 3) * 0.5f;
    }
    const GcDesign design(gc);
    Vector<float> lrr(raw), b(baf);
    const double adjustMs = bench::Median(bench::RunTimesMs(kRepeats, [&] {
        lrr = raw;
        AdjustLrrForGc(lrr, design);
    }));
    const double normaliseMs = bench::Median(bench::RunTimesMs(kRepeats, [&] {
        lrr = raw;
        b = baf;
        NormalizeSample(lrr, b, 6);
    }));
    std::printf("markers %d, GC columns %d\n", kMarkers, design.columns());
    std::printf("GC adjustment      %8.1f ms (median of %d)\n", adjustMs, kRepeats);
    std::printf("normalisation      %8.1f ms (median of %d)\n", normaliseMs, kRepeats);
    return 0;
}
