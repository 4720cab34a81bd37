// p-value tail files: whatever parses gives usable tails and writes back to the same text's
// tails, and their p-values stay in [floor, 1] above the threshold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text_io/input_error.h"
#include "store/model_table_shapes.h"
#include "reference_folder/score_tail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    try {
        const std::vector<ScoreTail> tails = ParseScoreTails(
            std::string_view(reinterpret_cast<const char*>(data), size), "table.tail",
            kFirstMinLength);
        if (tails.empty()) __builtin_trap();
        const std::string text = ScoreTailText(tails, kFirstMinLength);
        if (ScoreTailText(ParseScoreTails(text, "table.tail", kFirstMinLength), kFirstMinLength) !=
            text)
            __builtin_trap();
        for (const ScoreTail& tail : tails) {
            if (!tail.fitted) continue;
            const double p = TailP(tail, tail.threshold + tail.scale);
            if (!(p >= kTailPFloor && p <= 1.0)) __builtin_trap();
        }
    } catch (const InputError&) {
    }
    return 0;
}
