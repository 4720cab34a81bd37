// Vendor "Final Report" exports, split into per-sample intensity files.
#include <cstddef>
#include <cstdint>

#include "convert/final_report.h"
#include "fuzz_input.h"
#include "text_io/input_error.h"

// Clearing must come before the write, since it would remove the report as well. It keeps outputs
// of an earlier input from affecting this run, and an InputError counts as a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const fuzz::ScratchFolder& scratch = fuzz::Scratch();
    scratch.clear();
    const std::string path = scratch.write("report.txt", data, size);
    const SplitOutputs outputs{scratch.path() + "/samples", scratch.path() + "/samples.list", ""};
    try {
        SplitFinalReport(path, outputs, false);
    } catch (const InputError&) {
    }
    return 0;
}
