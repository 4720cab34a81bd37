// Truth files of simulated samples.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "text_io/input_error.h"
#include "formats/truth_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const std::string path = fuzz::Scratch().write("truth.tsv", data, size);
    try {
        // Each CNV accepted from the file must span at least one marker; an empty or reversed span
        // that got through would trap here.
        for (const TruthCnv& cnv : ReadTruthFile(path))
            if (cnv.markers() < 1) __builtin_trap();
    } catch (const InputError&) {
    }
    return 0;
}
