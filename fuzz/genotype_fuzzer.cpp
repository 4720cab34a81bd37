// Training genotype panels, read against a small marker map, and the population BAF of them.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "small_map.h"
#include "text_io/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const Intensity& store = fuzz::SmallMapStore();
    const std::string path = fuzz::Scratch().write("panel.txt", data, size);
    try {
        // A malformed panel may end here with InputError; the frequencies are checked only for
        // panels that were accepted.
        const ChromosomeGenotypes genotypes = store.readTrainingGenotypeFile(path);
        const Vector<float> frequency = ComputePopulationBAlleleFrequency(genotypes,
                                                                          store.chrStart);
        // The value -1 is the one code allowed outside 0 to 1. The condition is negated so that
        // NaN, which fails every comparison, traps too.
        for (int g = 0; g < frequency.dim(); ++g)
            if (!(frequency[g] == -1.0f || (frequency[g] >= 0.0f && frequency[g] <= 1.0f)))
                __builtin_trap();
    } catch (const InputError&) {
    }
    return 0;
}
