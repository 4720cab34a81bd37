// Times the per-sample normalisation of a chip-sized synthetic sample against the rank step
// alone, which sorts a copy of the genome-wide LRR and dominates the cost.
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "containers/order_statistics.h"
#include "normalise/normalization.h"
#include "run_times.h"

namespace {

constexpr int kMarkers = 560000;
constexpr int kRepeats = 7;

struct Sample {
    arraycnv::Vector<float> lrr;
    arraycnv::Vector<float> baf;
};

// Noisy LRR around 0 with short runs of missing markers (-1000, BAF 0) every few thousand
// markers, and BAF spread over the three genotype clusters.
Sample makeSample() {
    Sample s{arraycnv::Vector<float>(kMarkers, 0.0f), arraycnv::Vector<float>(kMarkers, 0.0f)};
    std::mt19937 rng(20240607);
    std::normal_distribution<float> noise(0.0f, 0.2f);
    std::uniform_int_distribution<int> genotype(0, 2);
    std::uniform_int_distribution<int> runLength(1, 12);
    for (int i = 0; i < kMarkers; ++i) {
        s.lrr[i] = noise(rng);
        const int g = genotype(rng);
        s.baf[i] = std::clamp(0.5f * static_cast<float>(g) + 0.1f * noise(rng), 0.0f, 1.0f);
    }
    for (int start = 1000; start < kMarkers; start += 3000) {
        const int end = std::min(kMarkers, start + runLength(rng));
        for (int i = start; i < end; ++i) {
            s.lrr[i] = -1000.0f;
            s.baf[i] = 0.0f;
        }
    }
    return s;
}

template <typename Step>
double medianMilliseconds(Step step) {
    return arraycnv::bench::Median(arraycnv::bench::RunTimesMs(kRepeats, step));
}

}  // namespace

int main() {
    const Sample raw = makeSample();

    Sample work = raw;
    float checksum = 0.0f;
    const double normaliseMs = medianMilliseconds([&] {
        work.lrr = raw.lrr;
        work.baf = raw.baf;
        const arraycnv::Vector<float> figures = arraycnv::NormalizeSample(work.lrr, work.baf, 6);
        checksum += figures[1] + work.lrr[kMarkers / 2];
    });

    arraycnv::Vector<float> sorted;
    const double rankMs = medianMilliseconds([&] {
        sorted = raw.lrr;
        const arraycnv::Vector<int> ranks = arraycnv::qrank(sorted);
        checksum += static_cast<float>(ranks[kMarkers / 2]);
    });

    std::printf("markers: %d, median of %d runs\n", kMarkers, kRepeats);
    std::printf("NormalizeSample: %.2f ms\n", normaliseMs);
    std::printf("qrank alone:     %.2f ms\n", rankMs);
    std::printf("ratio:           %.2f\n", normaliseMs / rankMs);
    std::printf("(checksum %g)\n", static_cast<double>(checksum));
    return 0;
}
