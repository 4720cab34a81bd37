// --hmm calibration files: whatever reads gives positive finite rates and slopes, and writes
// back to a file that reads to the same calibration.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "hmm/hmm_calibration.h"
#include "text_io/input_error.h"

namespace {

// Zero, negative, infinite and NaN values all fail, for the rate and the slope alike.
bool Usable(const arraycnv::DirectionCalibration& d) {
    return std::isfinite(d.rate) && d.rate > 0.0 && std::isfinite(d.slope) && d.slope > 0.0;
}

// Exact equality is intended: a rate of 0.123456789 written with six digits would come back as
// 0.123457 and count as a difference.
bool Same(const arraycnv::DirectionCalibration& a, const arraycnv::DirectionCalibration& b) {
    return a.rate == b.rate && a.slope == b.slope;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    const fuzz::ScratchFolder& scratch = fuzz::Scratch();
    const std::string path = scratch.write("input.hmm.calibration", data, size);
    try {
        const HmmCalibration c = ReadHmmCalibration(path);
        // This runs before the round trip, so no NaN, which is unequal even to itself, can reach
        // Same().
        if (!Usable(c.deletion) || !Usable(c.duplication)) __builtin_trap();
        // A second name keeps the fuzzer's input file intact while the calibration is written out
        // and read back.
        const std::string written = scratch.path() + "/written.hmm.calibration";
        WriteHmmCalibration(written, c);
        const HmmCalibration back = ReadHmmCalibration(written);
        if (!Same(back.deletion, c.deletion) || !Same(back.duplication, c.duplication))
            __builtin_trap();
    } catch (const InputError&) {
    }
    return 0;
}
