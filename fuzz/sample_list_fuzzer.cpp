// Sample lists, as the caller and the companion tools read them.
#include <cstddef>
#include <cstdint>

#include "evaluate/sample_ids.h"
#include "fuzz_input.h"
#include "text_io/input_error.h"
#include "formats/sample_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const std::string path = fuzz::Scratch().write("samples.list", data, size);
    const auto list = ReadSampleList(path);
    // The file was written just above, so an empty result cannot be put down to a missing file.
    if (!list) __builtin_trap();
    const std::vector<SamplePair>& pairs = list->pairs;
    // Five tokens, for example, must give two pairs and one unpaired token; four must give two
    // pairs and none.
    if (pairs.size() != static_cast<std::size_t>(list->tokens / 2)) __builtin_trap();
    if (list->unpaired.has_value() != (list->tokens % 2 != 0)) __builtin_trap();
    for (const SamplePair& pair : pairs)
        if (pair.path.empty() || pair.id.empty() || pair.line < 1) __builtin_trap();
    try {
        // The strict reader must throw when a token is left over, so getting past this call with
        // one unpaired is a failure.
        const SampleList whole = ReadWholeSampleList(path);
        if (list->unpaired || whole.pairs.size() != pairs.size()) __builtin_trap();
    } catch (const InputError&) {
    }
    try {
        ReadSampleIds(path);
    } catch (const InputError&) {
    }
    return 0;
}
