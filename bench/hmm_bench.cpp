// Times the likelihood caller (--hmm) on one full-chip sample: a synthesised map of 560,000
// markers, BAF from genotypes drawn at the map's frequencies, LRR with Gaussian noise and,
// second, with Student t noise of 4 degrees of freedom (the caller then picks a t shape), one
// thread. Prints the thread CPU time of the set-up (the process's difference-density tables;
// the run's transition matrices and frequency classes) and, per sample, the fastest and the
// median of ten runs, and how many calls were made.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "hmm/likelihood_caller.h"
#include "hmm/noise_model.h"
#include "model/marker_map.h"
#include "run_times.h"

int main() {
    const arraycnv::MarkerMap map = arraycnv::SynthesizeMarkerMap(560000, 7);
    arraycnv::HmmMarkers markers;
    markers.chrStart = arraycnv::ChromosomeStarts(map);
    markers.position = arraycnv::Vector<int>(map.pos);
    std::vector<double> frequency;
    for (int g = 0; g < map.size(); ++g)
        frequency.push_back(arraycnv::MarkerFrequency(map.name[g], map.pfb[g]));
    markers.frequency = arraycnv::Vector<double>(frequency);
    std::mt19937 rng(3);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::student_t_distribution<float> heavyNoise(4.0f);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<float> lrr(map.pos.size()), heavyLrr(map.pos.size()), baf(map.pos.size());
    for (std::size_t g = 0; g < lrr.size(); ++g) {
        lrr[g] = 0.18f * noise(rng);
        heavyLrr[g] = 0.13f * heavyNoise(rng);
        const double p = frequency[g] < 0.0 ? 0.0 : frequency[g];
        const int b = (unit(rng) < p) + (unit(rng) < p);
        baf[g] = std::clamp(0.5f * static_cast<float>(b) + 0.03f * noise(rng), 0.0f, 1.0f);
    }
    const std::vector<double> tables = arraycnv::bench::CpuTimesMs(1, [&] {
        for (int shape = 0; shape < arraycnv::kNoiseShapes; ++shape)
            arraycnv::DifferenceDensity(shape, 0.0);
    });
    const std::vector<double> setup = arraycnv::bench::CpuTimesMs(
        1, [&] { const arraycnv::LikelihoodReference once(markers); });
    std::printf(
        "likelihood caller, %d markers: once per process %.1f ms CPU (difference "
        "densities), once per run %.1f ms (map tables)\n",
        map.size(), tables[0], setup[0]);
    const arraycnv::LikelihoodReference reference(std::move(markers));
    const arraycnv::HmmCalibration calibration{{1.369e-6, 0.5694}, {4.223e-6, 0.4453}};
    for (const auto& [label, signal] : {std::pair{"Gaussian LRR", &lrr}, {"t4 LRR", &heavyLrr}}) {
        // A lambda may not capture a structured binding in C++17: copy it first.
        const char* const name = label;
        const auto* const sample = signal;
        std::size_t calls = 0;
        const std::vector<double> times = arraycnv::bench::CpuTimesMs(10, [&] {
            calls = arraycnv::CallSampleLikelihood(reference, sample->data(), baf.data(), 0, 3, {},
                                                   calibration)
                        .size();
        });
        std::printf("  per sample, %s: fastest %.1f ms CPU, median %.1f ms, %zu calls\n", name,
                    arraycnv::bench::Fastest(times), arraycnv::bench::Median(times), calls);
    }
    return 0;
}
