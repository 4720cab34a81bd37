// Multi-sample VCF and BCF files with FORMAT/BAF and FORMAT/LRR, split into per-sample
// intensity files and a marker map.
#include <cstddef>
#include <cstdint>

#include <htslib/hts.h>

#include "convert/vcf_input.h"
#include "fuzz_input.h"
#include "text_io/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    static const bool quiet = (hts_set_log_level(HTS_LOG_OFF), true);
    (void)quiet;
    const fuzz::ScratchFolder& scratch = fuzz::Scratch();
    scratch.clear();
    const std::string path = scratch.write("input.vcf", data, size);
    const SplitOutputs outputs{scratch.path() + "/samples", scratch.path() + "/samples.list",
                               scratch.path() + "/markers.pfb"};
    try {
        SplitVcf(path, outputs, false);
    } catch (const InputError&) {
    }
    return 0;
}
