// Times the likelihood caller (--hmm) on one full-chip sample: a synthesised map of 560,000
// markers, LRR with Gaussian noise and BAF from genotypes drawn at the map's frequencies, one
// thread. Prints the fastest and the median of five runs, and how many calls were made.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "hmm/likelihood_caller.h"
#include "model/marker_map.h"
#include "run_times.h"

int main() {
    const arraycnv::MarkerMap map = arraycnv::SynthesizeMarkerMap(560000, 7);
    arraycnv::HmmMarkers markers;
    const std::array<int, 24> starts = arraycnv::ChromosomeStarts(map);
    for (int c = 0; c < 24; ++c) markers.chrStart[c] = starts[c];
    markers.position = map.pos;
    for (int g = 0; g < map.size(); ++g) {
        const double p = map.pfb[g];
        const bool genotyped =
            !arraycnv::IsCopyNumberProbe(map.name[g]) && arraycnv::HasFrequency(p);
        markers.frequency.push_back(genotyped ? std::clamp(p, 0.001, 0.999) : -1.0);
    }
    std::mt19937 rng(3);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<float> lrr(map.pos.size()), baf(map.pos.size());
    for (std::size_t g = 0; g < lrr.size(); ++g) {
        lrr[g] = 0.18f * noise(rng);
        const double p = markers.frequency[g] < 0.0 ? 0.0 : markers.frequency[g];
        const int b = (unit(rng) < p) + (unit(rng) < p);
        baf[g] = std::clamp(0.5f * static_cast<float>(b) + 0.03f * noise(rng), 0.0f, 1.0f);
    }
    const arraycnv::LikelihoodReference reference(std::move(markers));
    const arraycnv::HmmCalibration calibration{{1.369e-6, 0.5694}, {4.223e-6, 0.4453}};
    std::size_t calls = 0;
    const std::vector<double> times = arraycnv::bench::RunTimesMs(5, [&] {
        calls =
            arraycnv::CallSampleLikelihood(reference, lrr.data(), baf.data(), 0, 3, {}, calibration)
                .size();
    });
    std::printf("likelihood caller, %d markers: fastest %.1f ms, median %.1f ms, %zu calls\n",
                map.size(), arraycnv::bench::Fastest(times), arraycnv::bench::Median(times), calls);
    return 0;
}
