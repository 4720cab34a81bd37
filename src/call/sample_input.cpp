/*
 * Loads a whole sample list when constructed, refusing unusable ones, and then hands out its pairs
 * from next_ on in a single batch.
 */
#include "call/sample_input.h"

#include <algorithm>

#include "text_io/input_error.h"

namespace arraycnv {

SampleListInput::SampleListInput(const std::string& path) {
    std::optional<SampleList> list = ReadSampleList(path);
    if (!list) throw InputError("Sample list " + path + " could not be opened");
    if (list->tokens % 2 != 0)
        throw InputError("Sample list " + path + " holds " + std::to_string(list->tokens) +
                         " tokens, an odd number: each sample needs a file path and an ID");
    if (list->pairs.empty()) throw InputError("Sample list " + path + " names no sample");
    list_ = std::move(*list);
}

bool SampleListInput::next(std::vector<InputSample>& batch) {
    batch.clear();
    for (; next_ < list_.pairs.size(); ++next_) {
        const SamplePair& pair = list_.pairs[next_];
        // The number comes from the list position, so after skip(3) the first sample handed out is
        // number 4. The signals stay empty, as the path is set.
        batch.push_back({pair.id, pair.path, static_cast<int>(next_) + 1, {}, {}});
    }
    return !batch.empty();
}

}  // namespace arraycnv
