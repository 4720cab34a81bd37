// The samples of vcf-out --samples: QC tables, the caller's quality lines, sample lists.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "convert/cohort_samples.h"
#include "fuzz_input.h"
#include "text_io/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const std::string path = fuzz::Scratch().write("cohort.samples", data, size);
    try {
        const Cohort cohort = ReadCohort(path);
        // A cohort lists each sample once, by a non-empty ID within one line; a plain
        // sample list says nothing of QC, so every one of its samples counts as called.
        if (cohort.samples.empty() || cohort.path != path) __builtin_trap();
        std::set<std::string> ids;
        for (const CohortSample& sample : cohort.samples) {
            if (sample.id.empty() || !ids.insert(sample.id).second) __builtin_trap();
            if (sample.id.find('\n') != std::string::npos) __builtin_trap();
            if (!cohort.carriesQc && !sample.called) __builtin_trap();
        }
    } catch (const InputError&) {
    }
    return 0;
}
