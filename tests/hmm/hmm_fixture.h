#ifndef ARRAYCNV_TESTS_HMM_HMM_FIXTURE_H
#define ARRAYCNV_TESTS_HMM_HMM_FIXTURE_H

#include <random>
#include <vector>

#include "hmm/hmm_calibration.h"
#include "hmm/hmm_markers.h"

namespace arraycnv::testing {

// A small genome for the likelihood caller: chromosome c holds counts[c - 1] markers 5 kb
// apart, every 20th a copy-number probe, the rest at B allele frequency 0.5.
inline HmmMarkers SmallGenome(const std::vector<int>& counts) {
    HmmMarkers markers;
    std::vector<int> position;
    std::vector<double> frequency;
    int g = 0;
    for (int c = 1; c <= 23; ++c) {
        markers.chrStart[c] = g;
        const int n = c <= static_cast<int>(counts.size()) ? counts[c - 1] : 0;
        for (int i = 0; i < n; ++i, ++g) {
            position.push_back(5000 * (i + 1));
            frequency.push_back(i % 20 == 19 ? -1.0 : 0.5);
        }
    }
    markers.position = Vector<int>(position);
    markers.frequency = Vector<double>(frequency);
    return markers;
}

// Signals of a sample on that genome: LRR normal around 0 with sd lrrSd, BAF from random
// genotypes with sd 0.03.
struct SmallSample {
    std::vector<float> lrr, baf;

    SmallSample(const HmmMarkers& markers, unsigned seed, float lrrSd = 0.15f) : rng_(seed) {
        const auto n = static_cast<std::size_t>(markers.position.size());
        lrr.resize(n);
        baf.resize(n);
        for (std::size_t g = 0; g < n; ++g) {
            lrr[g] = lrrSd * normal_(rng_);
            setBaf(g, 0.5f * static_cast<float>((unit_(rng_) < 0.5) + (unit_(rng_) < 0.5)));
        }
    }

    // Markers first..last of chromosome chr at copy number cn (0, 1 or 3).
    void plant(const HmmMarkers& markers, int chr, int first, int last, int cn) {
        static const float kMean[] = {-3.53f, -0.66f, 0.0f, 0.40f};
        for (int i = first; i <= last; ++i) {
            const std::size_t g = static_cast<std::size_t>(markers.chrStart[chr] + i);
            lrr[g] = kMean[cn] + 0.15f * normal_(rng_);
            if (cn == 0) baf[g] = static_cast<float>(unit_(rng_));
            if (cn == 1) setBaf(g, unit_(rng_) < 0.5 ? 0.0f : 1.0f);
            if (cn == 3)
                setBaf(g, static_cast<float>((unit_(rng_) < 0.5) + (unit_(rng_) < 0.5) +
                                             (unit_(rng_) < 0.5)) /
                              3.0f);
        }
    }

private:
    void setBaf(std::size_t g, float centre) {
        baf[g] = std::clamp(centre + 0.03f * normal_(rng_), 0.0f, 1.0f);
    }
    std::mt19937 rng_;
    std::normal_distribution<float> normal_{0.0f, 1.0f};
    std::uniform_real_distribution<double> unit_{0.0, 1.0};
};

// The calibration the design of the caller was checked with.
inline constexpr HmmCalibration kTestCalibration{{1.369e-6, 0.5694}, {4.223e-6, 0.4453}};

}  // namespace arraycnv::testing

#endif
