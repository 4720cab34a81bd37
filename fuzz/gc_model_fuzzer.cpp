// GC tables (the reference's GC model, a user's --gc-model table) onto a small map, and the GC
// adjustment of a signal over whatever covariates they give.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "normalise/gc_adjustment.h"
#include "small_map.h"
#include "reference_folder/gc_model.h"
#include "text_io/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const std::string path = fuzz::Scratch().write("input.gcmodel", data, size);
    const Intensity& store = fuzz::SmallMapStore();
    const int markers = store.chrStart[23];
    try {
        GcTableCounts counts;
        const GcCovariates gc = ReadGcModel(path, store, &counts);
        if (counts.matched < 1 || counts.matched + counts.unknown + counts.repeated != counts.rows)
            __builtin_trap();
        for (const std::vector<float>& column : gc.percent) {
            if (static_cast<int>(column.size()) != markers) __builtin_trap();
            for (const float v : column)
                if (!std::isnan(v) && !(v >= 0.0f && v <= 100.0f)) __builtin_trap();
        }
        // A signal that follows the first column: adjusting it must keep every value finite.
        Vector<float> lrr(markers, 0.0f);
        for (int g = 0; g < markers; ++g)
            lrr[g] = gc.empty() || std::isnan(gc.percent[0][static_cast<std::size_t>(g)])
                         ? 0.01f * static_cast<float>(g % 7)
                         : gc.percent[0][static_cast<std::size_t>(g)] / 100.0f;
        const Vector<float> adjusted = GcAdjustedLrr(lrr, GcDesign(gc));
        for (int g = 0; g < markers; ++g)
            if (!std::isfinite(adjusted[g])) __builtin_trap();
    } catch (const InputError&) {
    }
    return 0;
}
