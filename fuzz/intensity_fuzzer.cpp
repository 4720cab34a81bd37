// Sample intensity files, plain (name, BAF, LRR) and export (tab-separated, named columns)
// layouts, read against a small marker map.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "small_map.h"
#include "text_io/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const Intensity& store = fuzz::SmallMapStore();
    const std::string path = fuzz::Scratch().write("sample.txt", data, size);
    Vector<float> lrr, baf;
    try {
        const IntensityFileRead read = store.ReadIntensityFile(path, lrr, baf);
        if (!read.opened || read.markersFound < 0 || read.markersFound > store.chrStart[23])
            __builtin_trap();
        if (lrr.dim() != store.chrStart[23] || baf.dim() != store.chrStart[23]) __builtin_trap();
        // Values are finite or the missing codes, never anything the normalisation cannot take.
        for (int g = 0; g < lrr.dim(); ++g)
            if (!std::isfinite(lrr[g]) || !std::isfinite(baf[g])) __builtin_trap();
    } catch (const InputError&) {
    }
    return 0;
}
