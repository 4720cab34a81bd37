#include "store/marker_lookup.h"

namespace arraycnv {

MarkerLookup::MarkerLookup(const Intensity& store) : store_(store) {
    if (store.markerCount.dim() < store.autosomes + 1) return;
    long markers = 0;
    for (int c = 1; c <= store.autosomes; ++c) markers += store.markerCount[c];
    // With a name listed twice, the marker after the last one found may carry a name whose
    // place is its other occurrence; only distinct names make the neighbour's place certain.
    shortcut_ = markers > 0 && store.markerPlace.size() == static_cast<std::size_t>(markers);
}

MarkerPlace MarkerLookup::after(MarkerPlace place) const {
    if (place.index + 1 < store_.markerCount[place.chr])
        return MarkerPlace{place.chr, place.index + 1};
    for (int c = place.chr + 1; c <= store_.autosomes; ++c)
        if (store_.markerCount[c] > 0) return MarkerPlace{c, 0};
    return MarkerPlace{0, 0};
}

}  // namespace arraycnv
