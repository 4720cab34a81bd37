// p-value tables of any shape.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "text_io/input_error.h"
#include "store/intensity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const std::string path = fuzz::Scratch().write("p.Del", data, size);
    try {
        Intensity store;
        // A table that is returned must have at least one row and one column; an input without any
        // numbers has to be refused with InputError instead.
        const Matrix<float> table = store.readFile(path);
        if (table.num_rows() < 1 || table.num_cols() < 1) __builtin_trap();
    } catch (const InputError&) {
    }
    return 0;
}
