// Deletion calling on a 560,000-marker sample, chromosome by chromosome as the driver calls
// it: the one-copy detector (homozygous BAF runs) and the homozygous detector (whole
// chromosome), timed apart. Prints wall times in milliseconds and the calls found.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "containers/vector.h"
#include "detect/deletion.h"

namespace {

using arraycnv::Vector;

constexpr int kMarkers = 560000;
constexpr int kRounds = 7;

// GRCh37 autosome lengths in megabases, for the share of markers per chromosome.
constexpr std::array<double, 22> kChromosomeMb = {249, 243, 198, 191, 181, 171, 159, 146,
                                                  141, 136, 135, 134, 115, 107, 103, 90,
                                                  81,  78,  59,  63,  48,  51};

struct Chromosome {
    Vector<float> lrr;
    Vector<float> baf;
};

// Normalised signals: LRR normal(0, 1); BAF two thirds homozygous near 0 or 1, one third
// heterozygous near 0.5, 1% uniform outliers. Each chromosome gets a one-copy deletion of 40
// markers (LRR around -3, homozygous BAF) and a homozygous one of 15 markers (LRR around -20).
std::vector<Chromosome> MakeSample() {
    std::mt19937_64 random(560000);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    double totalMb = 0;
    for (const double mb : kChromosomeMb) totalMb += mb;

    auto homozygousBaf = [&] {
        const float centre = uniform(random) < 0.5f ? 0.0f : 1.0f;
        return std::clamp(centre + 0.016f * noise(random), 0.0f, 1.0f);
    };
    std::vector<Chromosome> sample;
    for (const double mb : kChromosomeMb) {
        const int n = static_cast<int>(kMarkers * mb / totalMb);
        Chromosome chr{Vector<float>(n, 0.0f), Vector<float>(n, 0.0f)};
        for (int i = 0; i < n; ++i) {
            chr.lrr[i] = noise(random);
            const float kind = uniform(random);
            if (kind < 0.01f)
                chr.baf[i] = uniform(random);
            else if (kind < 0.34f)
                chr.baf[i] = std::clamp(0.5f + 0.035f * noise(random), 0.0f, 1.0f);
            else
                chr.baf[i] = homozygousBaf();
        }
        for (int i = n / 3; i < n / 3 + 40; ++i) {
            chr.lrr[i] = -3.0f + noise(random);
            chr.baf[i] = homozygousBaf();
        }
        for (int i = 2 * n / 3; i < 2 * n / 3 + 15; ++i) chr.lrr[i] = -20.0f + noise(random);
        sample.push_back(std::move(chr));
    }
    return sample;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main() {
    const std::vector<Chromosome> sample = MakeSample();
    std::vector<double> oneCopyMs, homozygousMs;
    int oneCopyCalls = 0;
    int homozygousCalls = 0;
    for (int round = 0; round < kRounds; ++round) {
        oneCopyCalls = homozygousCalls = 0;
        std::chrono::steady_clock::duration oneCopy{}, homozygous{};
        for (const Chromosome& chr : sample) {
            const auto start = std::chrono::steady_clock::now();
            oneCopyCalls +=
                arraycnv::DetectDeletionSingleSubject(chr.lrr, chr.baf, 3, 20).num_rows();
            const auto middle = std::chrono::steady_clock::now();
            homozygousCalls +=
                arraycnv::DetectHomozygousDeletionSingleSubject(chr.lrr, 3, 20, 10.0f).num_rows();
            const auto end = std::chrono::steady_clock::now();
            oneCopy += middle - start;
            homozygous += end - middle;
        }
        oneCopyMs.push_back(Milliseconds(oneCopy));
        homozygousMs.push_back(Milliseconds(homozygous));
    }
    std::sort(oneCopyMs.begin(), oneCopyMs.end());
    std::sort(homozygousMs.begin(), homozygousMs.end());
    std::printf("deletion calling, %d markers on 22 chromosomes, %d rounds\n", kMarkers, kRounds);
    std::printf("one-copy detector:   median %.1f ms, best %.1f ms, %d calls\n",
                oneCopyMs[kRounds / 2], oneCopyMs[0], oneCopyCalls);
    std::printf("homozygous detector: median %.1f ms, best %.1f ms, %d calls\n",
                homozygousMs[kRounds / 2], homozygousMs[0], homozygousCalls);
    std::printf("both, per sample:    median %.1f ms\n",
                oneCopyMs[kRounds / 2] + homozygousMs[kRounds / 2]);
    return 0;
}
