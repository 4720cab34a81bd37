#include "hmm/frequency_classes.h"

#include <bit>
#include <cstdint>

#include "containers/first_seen_numbers.h"

namespace arraycnv {

FrequencyClasses::FrequencyClasses(const HmmMarkers& markers)
    : classOf(markers.frequency.size(), -1) {
    // Keyed by bit pattern, which is as good as by value here: the clamped frequencies are
    // never NaN, and never 0, so no two bit patterns are the same number.
    FirstSeenNumbers classAt;
    for (int g = 0; g < markers.frequency.size(); ++g) {
        const double p = markers.frequency[g];
        if (p < 0.0) continue;
        const auto [number, added] = classAt.number(std::bit_cast<std::uint64_t>(p));
        if (added) frequency.push_back(p);
        classOf[g] = number;
    }
}

}  // namespace arraycnv
