#include "model/mosaic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arraycnv {
namespace {

// One chromosome of markers every `spacing` base pairs, all at frequency p, with one
// copy-number probe at index 1.
MarkerMap EvenlySpacedMap(int n, int spacing, double p) {
    MarkerMap map;
    for (int i = 0; i < n; ++i) {
        map.name.push_back(i == 1 ? "cn" + std::to_string(i) : "rs" + std::to_string(i));
        map.chr.push_back(1);
        map.pos.push_back(1 + i * spacing);
        map.pfb.push_back(i == 1 ? kCopyNumberProbePfb : p);
    }
    return map;
}

// Squared allele correlation r^2 of markers i and j over haplotypes.
double AlleleRSquared(const std::vector<std::vector<std::uint8_t>>& haps, int i, int j) {
    double n = 0, a = 0, b = 0, ab = 0;
    for (const auto& h : haps) {
        n += 1;
        a += h[i];
        b += h[j];
        ab += h[i] * h[j];
    }
    const double pa = a / n, pb = b / n, d = ab / n - pa * pb;
    return d * d / (pa * (1 - pa) * pb * (1 - pb));
}

TEST(HaplotypeMosaic, FrequenciesTrackTheMapAndLinkageDecaysWithDistance) {
    const MarkerMap map = EvenlySpacedMap(2001, 1000, 0.3);
    MosaicSettings settings;
    settings.founders = 10;
    Rng rng(3);
    const HaplotypeMosaic mosaic(map, settings, rng);
    std::vector<std::vector<std::uint8_t>> haps;
    for (int h = 0; h < 2000; ++h) haps.push_back(mosaic.DrawHaplotype(rng, 1));

    double frequency = 0.0;
    for (const auto& h : haps) {
        EXPECT_EQ(h[1], 0) << "copy-number probes carry no B allele";
        for (int i = 2; i < 2001; ++i) frequency += h[i];
    }
    frequency /= 2000.0 * 1999.0;
    EXPECT_NEAR(frequency, 0.3, 0.01);

    // Founder alleles are drawn independently per marker, so the linkage a haplotype inherits
    // is the founders' chance linkage, r^2 about 1/K on average. Markers 1 kb apart share a
    // founder with probability exp(-1/50) ~ 0.98 and keep it; at 1 Mb apart they almost never
    // share one, which leaves only the sampling noise of 2000 haplotypes.
    double nearR2 = 0.0, farR2 = 0.0;
    int pairs = 0;
    for (int i = 2; i + 1000 < 2001; i += 20, ++pairs) {
        nearR2 += AlleleRSquared(haps, i, i + 1);
        farR2 += AlleleRSquared(haps, i, i + 1000);
    }
    EXPECT_GT(nearR2 / pairs, 0.05);
    EXPECT_LT(farR2 / pairs, 0.005);
}

TEST(HaplotypeMosaic, SameSeedsSameHaplotypes) {
    const MarkerMap map = EvenlySpacedMap(500, 20000, 0.5);
    Rng a(1), b(1);
    const HaplotypeMosaic first(map, MosaicSettings{}, a), second(map, MosaicSettings{}, b);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(first.DrawHaplotype(a, 1), second.DrawHaplotype(b, 1));
}

}  // namespace
}  // namespace arraycnv
