#include "hmm/frequency_classes.h"

#include <unordered_map>

namespace arraycnv {

FrequencyClasses::FrequencyClasses(const HmmMarkers& markers)
    : classOf(markers.frequency.size(), -1) {
    // Keyed by value: the clamped frequencies are never NaN, and +0 and -0 cannot occur (the
    // clamp's floor is positive), so equal keys are the same double.
    std::unordered_map<double, int> classAt;
    for (std::size_t g = 0; g < markers.frequency.size(); ++g) {
        const double p = markers.frequency[g];
        if (p < 0.0) continue;
        const auto [at, added] = classAt.try_emplace(p, static_cast<int>(frequency.size()));
        if (added) frequency.push_back(p);
        classOf[g] = at->second;
    }
}

}  // namespace arraycnv
