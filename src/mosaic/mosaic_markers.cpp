/*
 * Lays the store's autosomes out as one genome-wide map, where a marker's index in the position
 * and frequency arrays is its index in the store.
 */
#include "mosaic/mosaic_markers.h"

namespace arraycnv {

MosaicMarkers MakeMosaicMarkers(const Intensity& store, const Vector<double>& frequency,
                                GenomeBuild build) {
    MosaicMarkers markers;
    const int total = store.markerTotal();
    // Sized for the whole store, so markers outside the autosomes keep position 0 and frequency
    // -1.
    markers.position.resize(static_cast<std::size_t>(total));
    markers.frequency.assign(static_cast<std::size_t>(total), -1.0f);
    for (int c = 1; c <= store.autosomes; ++c) {
        const int count = store.markerCount[c];
        if (count == 0) continue;
        const int first = store.chrStart[c];
        markers.chromosomes.push_back(
            {store.chrLabel[c], first, count, CentromerePosition(build, store.chrLabel[c])});
        for (int i = 0; i < count; ++i) {
            const std::size_t g = static_cast<std::size_t>(first + i);
            markers.position[g] = store.markerPosition[c][i];
            const double p = g < static_cast<std::size_t>(frequency.size()) ? frequency[first + i]
                                                                            : -1.0;
            // The strict bounds turn 0, 1 and NaN into -1, as they do the -1 of markers past the
            // end of a short frequency vector.
            markers.frequency[g] = p > 0.0 && p < 1.0 ? static_cast<float>(p) : -1.0f;
        }
    }
    return markers;
}

}  // namespace arraycnv
