// --sex files against a small sample list: every sex read back is M or F of a listed sample.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "formats/sample_sexes.h"
#include "fuzz_input.h"
#include "text_io/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    static const std::vector<SamplePair> samples = {
        {"a.txt", "S1", 1}, {"b.txt", "S2", 1}, {"c.txt", "kid", 2}, {"d.txt", "M", 2}};
    const std::string path = fuzz::Scratch().write("samples.sex", data, size);
    try {
        const auto sexes = ReadSexFile(path, samples);
        if (sexes.size() > samples.size()) __builtin_trap();
        std::set<std::string> listed;
        for (const SamplePair& sample : samples) listed.insert(sample.id);
        for (const auto& [id, sex] : sexes)
            if (listed.count(id) == 0 || (sex != 'M' && sex != 'F')) __builtin_trap();
    } catch (const InputError&) {
    }
    return 0;
}
