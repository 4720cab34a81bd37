// The caller's results files, as the evaluator and the plotter read them.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "text_io/input_error.h"
#include "formats/results_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const std::string path = fuzz::Scratch().write("calls.txt", data, size);
    try {
        for (const ResultRow& row : ReadResultsFile(path))
            if (row.markerCount != row.lastIndex - row.firstIndex + 1) __builtin_trap();
    } catch (const InputError&) {
    }
    return 0;
}
