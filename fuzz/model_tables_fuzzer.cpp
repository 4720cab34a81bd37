// Model tables without dimensions. The input stands for the first table read, so that every
// run goes through the number reading of all four; the tables after it are never reached
// unless the input holds a whole first table.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "text_io/input_error.h"
#include "store/intensity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    fuzz::Scratch().write("corLD.std.0.05.txt", data, size);
    try {
        Intensity store;
        store.Seg_CNV_Initial(fuzz::Scratch().path());
    } catch (const InputError&) {
    }
    return 0;
}
