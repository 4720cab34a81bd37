/*
 * Turns one sample's B-allele counts into phased codes, in three passes over the same vector. The
 * first gives each known marker a phase, the second overwrites the markers of mosaic events with
 * the events' own haplotypes, and the third applies switch errors. The third must come last so
 * that the errors also run through the events.
 */
#include "simulate/phased_genotypes.h"

#include <cmath>
#include <limits>

#include "model/sample_signal.h"

namespace arraycnv {
namespace {

// The distance in bp to the next switch error, or past any chromosome without them.
double NextSwitchDistance(const PhasingSettings& settings, Rng& rng) {
    if (settings.switchErrorsPerMb <= 0.0) return std::numeric_limits<double>::infinity();
    // An exponential draw with mean 1e6 / rate: at 2 errors per Mb, a uniform draw of 0.5 gives
    // about 346574 bp. Taking 1 minus the draw keeps a draw of 0 from reaching log(0).
    return -std::log(1.0 - rng.uniform()) * 1e6 / settings.switchErrorsPerMb;
}

// Codes run from 4 to 7: A|B is 5 and B|A is 6.
std::int8_t PhasedCode(int first, int second) {
    return static_cast<std::int8_t>(kPhasedGenotype + 2 * first + second);
}

}  // namespace

void PhaseGenotypes(const MarkerMap& map, const std::vector<PlantedMosaic>& events,
                    const std::vector<MosaicEventAlleles>& alleles, const PhasingSettings& settings,
                    Rng& rng, std::vector<std::int8_t>& bAlleles) {
    const std::vector<int> starts = ChromosomeStarts(map);
    for (int g = 0; g < map.size(); ++g) {
        const std::int8_t b = bAlleles[static_cast<std::size_t>(g)];
        if (b == kUnknownGenotype) continue;
        // The coin is tossed for heterozygous markers only; counts 0 and 2 use no random number.
        const bool bFirst = b == 1 && rng.below(2) == 1;
        bAlleles[static_cast<std::size_t>(g)] = PhasedCode(b == 2 || bFirst,
                                                           b == 2 || (b == 1 && !bFirst));
    }
    for (std::size_t e = 0; e < events.size(); ++e) {
        const PlantedMosaic& event = events[e];
        const bool changedFirst = rng.below(2) == 1;
        for (int i = event.first; i <= event.last; ++i) {
            const std::size_t g = static_cast<std::size_t>(starts[event.chr] + i);
            if (bAlleles[g] == kUnknownGenotype) continue;
            // The event's allele lists start at its first marker, hence the offset.
            const int changed = alleles[e].changed[static_cast<std::size_t>(i - event.first)];
            const int other = alleles[e].other[static_cast<std::size_t>(i - event.first)];
            bAlleles[g] = changedFirst ? PhasedCode(changed, other) : PhasedCode(other, changed);
        }
    }
    for (int c = 1; c <= map.autosomes(); ++c) {
        bool swapped = false;
        double next = map.pos[static_cast<std::size_t>(starts[c])] +
                      NextSwitchDistance(settings, rng);
        for (int g = starts[c]; g < starts[c + 1]; ++g) {
            // Several errors can fall between two neighbouring markers, and two of them cancel
            // out.
            while (map.pos[static_cast<std::size_t>(g)] >= next) {
                swapped = !swapped;
                next += NextSwitchDistance(settings, rng);
            }
            std::int8_t& code = bAlleles[static_cast<std::size_t>(g)];
            if (!swapped || code == kUnknownGenotype) continue;
            // Code 6 unpacks to 1 and 0, and is written back as 5.
            const int first = (code - kPhasedGenotype) >> 1, second = (code - kPhasedGenotype) & 1;
            code = PhasedCode(second, first);
        }
    }
}

}  // namespace arraycnv
