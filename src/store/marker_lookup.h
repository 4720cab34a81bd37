#ifndef ARRAYCNV_STORE_MARKER_LOOKUP_H
#define ARRAYCNV_STORE_MARKER_LOOKUP_H

#include <string_view>

#include "store/intensity.h"

namespace arraycnv {

// Finds the place of marker names in a store's map, giving the same answer as markerPlace.
// Files usually list markers in map order, so each name is first compared with the marker
// after the one found last: a hash look-up costs several cache misses, this compare none.
// The guess is made only when every name of the map is distinct.
class MarkerLookup {
public:
    explicit MarkerLookup(const Intensity& store);

    // The place of name in the map; false when the map did not keep it.
    bool find(std::string_view name, MarkerPlace& place) {
        if (pause_ > 0) {
            --pause_;
        } else if (expected_.chr != 0) {
            if (store_.markerName[expected_.chr][expected_.index] == name) {
                place = expected_;
                expected_ = after(place);
                return true;
            }
            // A failed guess costs a cache miss too: in a file of another order, guess rarely.
            pause_ = kPauseAfterMiss;
        }
        const MarkerPlace* found = store_.markerPlace.find(name);
        if (found == nullptr) return false;
        place = *found;
        if (shortcut_) expected_ = after(place);
        return true;
    }

private:
    // The marker after place along the genome, or chr 0 after the last one.
    MarkerPlace after(MarkerPlace place) const;

    static constexpr int kPauseAfterMiss = 16;

    const Intensity& store_;
    bool shortcut_ = false;
    MarkerPlace expected_{0, 0};  // chr 0: no guess
    int pause_ = 0;               // look-ups left before the next guess
};

}  // namespace arraycnv

#endif
