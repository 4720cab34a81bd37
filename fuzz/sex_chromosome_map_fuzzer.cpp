// The X and Y markers of a map as the reference builder keeps them: sorted X before Y, each by
// position, and written beside the reference to read back the same; the reader of that file on
// its own; and pseudo-autosomal range texts.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "model/marker_map.h"
#include "text_io/input_error.h"
#include "reference_folder/sex_chromosome_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const fuzz::ScratchFolder& scratch = fuzz::Scratch();
    const std::string path = scratch.write("input.pfb", data, size);
    try {
        SexChromosomeMarkers markers;
        ReadMarkerMapFile(path, nullptr, MarkerNamingRule::Classic, &markers);
        const int n = markers.size();
        if (static_cast<int>(markers.chr.size()) != n ||
            static_cast<int>(markers.pos.size()) != n || static_cast<int>(markers.pfb.size()) != n)
            __builtin_trap();
        for (int i = 0; i < n; ++i) {
            if (markers.chr[i] != 'X' && markers.chr[i] != 'Y') __builtin_trap();
            if (i > 0 &&
                (markers.chr[i - 1] > markers.chr[i] ||
                 (markers.chr[i - 1] == markers.chr[i] && markers.pos[i - 1] > markers.pos[i])))
                __builtin_trap();
        }
        const std::string written = SexChromosomeMapPath(path);
        WriteSexChromosomeMap(written, markers);
        const SexChromosomeMarkers back = ReadSexChromosomeMap(written);
        if (back.name != markers.name || back.chr != markers.chr || back.pos != markers.pos ||
            back.pfb != markers.pfb)
            __builtin_trap();
    } catch (const InputError&) {
    }
    try {
        ContentDigest digest;
        ReadSexChromosomeMap(path, &digest);
    } catch (const InputError&) {
    }
    std::vector<PositionRange> ranges;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (ParseRanges(text, ranges)) {
        for (const PositionRange& r : ranges)
            if (r.first < 1 || r.first > r.last) __builtin_trap();
        std::vector<PositionRange> again;
        if (!ParseRanges(RangesText(ranges), again) || again != ranges) __builtin_trap();
    }
    return 0;
}
