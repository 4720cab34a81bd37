// Pedigrees as arraycnv-family reads them, and the family tables arraycnv-convert reads.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "family/pedigree.h"
#include "fuzz_input.h"
#include "formats/family_classes.h"
#include "text_io/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const std::set<std::string> samples = {"dad", "mum", "kid", "a", "b", "c"};
    const std::string path = fuzz::Scratch().write("trio.fam", data, size);
    const Pedigree pedigree = ReadPedigree(path, samples);
    std::set<std::string> ids;
    for (const PedigreeMember& m : pedigree.members) {
        // Usable lines are listed samples, each once, whose named parents are listed too.
        if (samples.count(m.id) == 0 || !ids.insert(m.id).second) __builtin_trap();
        if (m.sex < 0 || m.sex > 2 || m.id == m.father || m.id == m.mother) __builtin_trap();
    }
    for (const PedigreeMember& m : pedigree.members)
        for (const std::string* parent : {&m.father, &m.mother})
            if (!parent->empty() && samples.count(*parent) == 0) __builtin_trap();
    try {
        ReadFamilyClasses(path);
    } catch (const InputError&) {
    }
    return 0;
}
