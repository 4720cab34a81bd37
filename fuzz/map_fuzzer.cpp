// Marker maps: the caller's reader and the companion tools' reader.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "model/marker_map.h"
#include "text_io/input_error.h"
#include "store/intensity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const std::string path = fuzz::Scratch().write("input.map", data, size);
    try {
        // A fresh store for each input, set up by InitialIntensity() before the map is read, so no
        // markers carry over from the previous run.
        Intensity store;
        store.InitialIntensity();
        store.readMAPFile(path);
        // Every kept name must lead back to its own slot.
        for (std::size_t k = 0; k < store.markerPlace.size(); ++k) {
            // Looks the name up by its recorded chromosome and index; a place left stale by
            // sorting or dropping markers would show a different name there.
            const MarkerPlace place = store.markerPlace.placeAt(k);
            if (store.markerName[place.chr][place.index] != store.markerPlace.nameAt(k))
                __builtin_trap();
        }
        // Names may be fewer than marker slots but never more; chrStart[23] is the total over the
        // 22 autosomes.
        if (store.markerPlace.size() > static_cast<std::size_t>(store.chrStart[23]))
            __builtin_trap();
    } catch (const InputError&) {
    }
    // A separate try block, so that a map refused by the first reader still reaches the second.
    try {
        MarkerMapDrops drops;
        const MarkerMap map = ReadMarkerMapFile(path, &drops);
        const auto starts = ChromosomeStarts(map);
        if (AutosomesOf(starts) != map.autosomes() || starts.back() != map.size()) __builtin_trap();
    } catch (const InputError&) {
    }
    return 0;
}
