// PLINK binary file sets (.bim, .fam, .bed), the reference builder's cohort input. The input
// holds the three files: a 2-byte .bim length and a 2-byte .fam length (little-endian), the
// .bim, the .fam, then the .bed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "builder/plink_set.h"
#include "text_io/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    if (size < 4) return 0;
    const fuzz::ScratchFolder& scratch = fuzz::Scratch();
    std::size_t bimSize = data[0] | (std::size_t{data[1]} << 8);
    std::size_t famSize = data[2] | (std::size_t{data[3]} << 8);
    data += 4;
    size -= 4;
    bimSize = std::min(bimSize, size);
    famSize = std::min(famSize, size - bimSize);
    scratch.write("set.bim", data, bimSize);
    scratch.write("set.fam", data + bimSize, famSize);
    scratch.write("set.bed", data + bimSize + famSize, size - bimSize - famSize);
    try {
        PlinkSet set(scratch.path() + "/set");
        std::vector<PlinkCall> calls;
        for (int v = 0; v < set.variants(); ++v) {
            set.readVariant(v, calls);
            if (calls.size() != static_cast<std::size_t>(set.samples())) __builtin_trap();
            if (set.findVariant(set.variantName(v)) > v) __builtin_trap();
        }
    } catch (const InputError&) {
    }
    return 0;
}
