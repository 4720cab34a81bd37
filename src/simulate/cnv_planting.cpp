/*
 * Places CNVs at random on the markers by trial: each gets a copy number and a length, then start
 * markers are drawn until it fits. Positions are drawn over all markers as one row and then turned
 * into a chromosome and an index within it. Each placed CNV joins the list that later ones must
 * keep clear of.
 */
#include "simulate/cnv_planting.h"

#include <algorithm>
#include <cmath>

#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// Attempts per CNV before the genome counts as too crowded.
constexpr int kPlacementAttempts = 10000;

// At least gap markers must lie between two CNVs of a chromosome. With gap 5 and one ending at 10,
// a start at 15 is too close and 16 is allowed.
bool TooClose(const std::vector<PlantedCnv>& placed, const PlantedCnv& cnv, int gap) {
    return std::any_of(placed.begin(), placed.end(), [&](const PlantedCnv& other) {
        return other.chr == cnv.chr && cnv.first <= other.last + gap &&
               other.first <= cnv.last + gap;
    });
}

}  // namespace

int DrawCnvLength(Rng& rng, int minLength, int maxLength) {
    // Log-uniform over the integers minLength..maxLength: floor of a log-uniform real on
    // [minLength, maxLength + 1).
    const double lo = std::log(static_cast<double>(minLength));
    const double hi = std::log(static_cast<double>(maxLength) + 1.0);
    const int length = static_cast<int>(std::floor(std::exp(lo + rng.uniform() * (hi - lo))));
    // Rounding in exp and log can land just below minLength or on maxLength + 1, which the clamp
    // brings back. minLength must be at least 1 for the logarithm.
    return std::clamp(length, minLength, maxLength);
}

std::vector<int> TwoCopyCnvNumbers(const PlantingSettings& settings) {
    return settings.copyNumber4 ? std::vector<int>{0, 1, 3, 4} : std::vector<int>{0, 1, 3};
}

void SortByPlace(std::vector<PlantedCnv>& cnvs) {
    std::sort(cnvs.begin(), cnvs.end(), [](const PlantedCnv& a, const PlantedCnv& b) {
        return a.chr != b.chr ? a.chr < b.chr : a.first < b.first;
    });
}

std::vector<PlantedCnv> PlantCnvs(const std::vector<int>& starts, const PlantingSettings& settings,
                                  Rng& rng) {
    return PlantCnvsAvoiding(starts, settings, settings.cnvs, TwoCopyCnvNumbers(settings), {}, rng);
}

std::vector<PlantedCnv> PlantCnvsAvoiding(const std::vector<int>& starts,
                                          const PlantingSettings& settings, int count,
                                          const std::vector<int>& copyNumbers,
                                          const std::vector<PlantedCnv>& avoid, Rng& rng) {
    const int total = starts.back();
    std::vector<PlantedCnv> placed = avoid;
    for (int k = 0; k < count; ++k) {
        PlantedCnv cnv;
        cnv.cn = copyNumbers[rng.below(copyNumbers.size())];
        // The length stays fixed over all attempts; drawing it again after a miss would favour
        // short CNVs on a crowded map.
        const int length = DrawCnvLength(rng, settings.minLength, settings.maxLength);
        bool done = false;
        for (int attempt = 0; attempt < kPlacementAttempts && !done && total > 0; ++attempt) {
            const int g = static_cast<int>(rng.below(static_cast<std::uint64_t>(total)));
            // Finds the last chromosome starting at or before g; the search leaves out slot 0 and
            // the closing total. With starts {0, 0, 100, 250}, g = 120 gives chromosome 2, index
            // 20. Among equal starts the last one wins, which passes over empty chromosomes.
            cnv.chr = static_cast<int>(std::upper_bound(starts.begin() + 1, starts.end() - 1, g) -
                                       starts.begin()) -
                      1;
            cnv.first = g - starts[cnv.chr];
            cnv.last = cnv.first + length - 1;
            // The CNV must end on its own chromosome: in that example, 10 markers from index 145
            // would reach 254, past 250, and are drawn again.
            done = starts[cnv.chr] + cnv.last < starts[cnv.chr + 1] &&
                   !TooClose(placed, cnv, settings.minGap);
        }
        if (!done)
            throw InputError("Could not place " + std::to_string(count) + " CNVs of up to " +
                             std::to_string(settings.maxLength) + " markers, " +
                             std::to_string(settings.minGap) + " markers apart, on " +
                             std::to_string(total) + " markers: plant fewer or shorter CNVs");
        placed.push_back(cnv);
    }
    // The avoided CNVs are still at the front, as new ones were only appended. They must go before
    // sorting mixes the two.
    placed.erase(placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(avoid.size()));
    SortByPlace(placed);
    return placed;
}

}  // namespace arraycnv
