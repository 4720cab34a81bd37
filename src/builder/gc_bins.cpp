/*
 * Turns base counts per bin into the GC percent around a marker. Counts, whether read from a
 * genome or drawn by SyntheticGcBins, go through BinsFromCounts into prefix sums, from which
 * WindowGcPercent gets a window of any width with two subtractions per sum.
 */
#include "builder/gc_bins.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace arraycnv {
namespace {

constexpr double kMeanGc = 0.41;
constexpr double kBroadSd = 0.04, kBroadLengthBp = 2e6;
constexpr double kLocalSd = 0.05, kLocalLengthBp = 2e4;

}  // namespace

// Both count vectors need the same size. The leading 0 makes the sum over bins [first, last) equal
// to entry last minus entry first: counts 100 and 80 give 0, 100, 180.
ChromosomeGcBins BinsFromCounts(std::int64_t length, int binBp,
                                const std::vector<std::uint32_t>& acgtPerBin,
                                const std::vector<std::uint32_t>& gcPerBin) {
    ChromosomeGcBins bins;
    bins.length = length;
    bins.binBp = binBp;
    bins.acgt.assign(acgtPerBin.size() + 1, 0);
    bins.gc.assign(gcPerBin.size() + 1, 0);
    for (std::size_t b = 0; b < acgtPerBin.size(); ++b) {
        bins.acgt[b + 1] = bins.acgt[b] + acgtPerBin[b];
        bins.gc[b + 1] = bins.gc[b] + gcPerBin[b];
    }
    return bins;
}

float WindowGcPercent(const ChromosomeGcBins& bins, int pos, int width) {
    const std::int64_t centre = static_cast<std::int64_t>(pos) - 1;
    const std::int64_t from = centre - width / 2;
    const std::int64_t to = centre + width / 2;
    // First and one-past-last bin whose start lies in [from, to).
    const std::int64_t bin = bins.binBp;
    // Rounds both ends up to a bin start. With 100 bp bins, pos 1051 and width 400, the window
    // [850, 1250) takes bins 9 to 12. A negative start is raised to bin 0.
    const std::int64_t first = std::max<std::int64_t>(0, (from + bin - 1) / bin);
    const std::int64_t last = std::clamp<std::int64_t>((to + bin - 1) / bin, 0, bins.bins());
    // No bin starts inside the window, as when it lies past the chromosome's end or is narrower
    // than a bin.
    if (first >= last) return std::numeric_limits<float>::quiet_NaN();
    const std::uint64_t bases = bins.acgt[static_cast<std::size_t>(last)] -
                                bins.acgt[static_cast<std::size_t>(first)];
    // A window of N only has no composition; this also avoids dividing 0 by 0.
    if (bases == 0) return std::numeric_limits<float>::quiet_NaN();
    const std::uint64_t gc = bins.gc[static_cast<std::size_t>(last)] -
                             bins.gc[static_cast<std::size_t>(first)];
    return static_cast<float>(100.0 * static_cast<double>(gc) / static_cast<double>(bases));
}

std::vector<std::string> GcColumnNames(const std::vector<int>& windows) {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < windows.size(); ++k)
        names.push_back(k == 0 ? "GC" : "GC" + std::to_string(windows[k]));
    return names;
}

// The starting values already have unit variance, and the factor sqrt(1 - rho^2) on each new draw
// keeps it at 1. For 1000 bp bins rho is about 0.9995 for the broad series and 0.951 for the local
// one. The order of the draws is part of the result for a given seed.
ChromosomeGcBins SyntheticGcBins(std::int64_t length, Rng& rng) {
    constexpr std::int64_t bin = kSyntheticGcBinBp;
    const std::int64_t binCount = (length + bin - 1) / bin;
    std::vector<std::uint32_t> acgt(static_cast<std::size_t>(binCount)), gc(acgt.size());
    const double broadRho = std::exp(-kSyntheticGcBinBp / kBroadLengthBp);
    const double localRho = std::exp(-kSyntheticGcBinBp / kLocalLengthBp);
    double u = rng.normal(), v = rng.normal();
    for (std::int64_t b = 0; b < binCount; ++b) {
        const double fraction = std::clamp(kMeanGc + kBroadSd * u + kLocalSd * v, 0.25, 0.70);
        // The last bin may be short: length 2500 gives bins of 1000, 1000 and 500 bases.
        const std::int64_t bases = std::min<std::int64_t>(bin, length - b * bin);
        acgt[static_cast<std::size_t>(b)] = static_cast<std::uint32_t>(bases);
        gc[static_cast<std::size_t>(b)] = static_cast<std::uint32_t>(
            std::lround(fraction * static_cast<double>(bases)));
        u = broadRho * u + std::sqrt(1.0 - broadRho * broadRho) * rng.normal();
        v = localRho * v + std::sqrt(1.0 - localRho * localRho) * rng.normal();
    }
    return BinsFromCounts(length, kSyntheticGcBinBp, acgt, gc);
}

}  // namespace arraycnv
