#ifndef ARRAYCNV_CONVERT_SAMPLE_FILES_H
#define ARRAYCNV_CONVERT_SAMPLE_FILES_H

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "convert/staged_file.h"
#include "text_io/input_error.h"

namespace arraycnv {

// A file of a split that could not be written, as against a field the split refuses: the
// message names the file.
class SplitWriteError : public InputError {
public:
    using InputError::InputError;
};

// Where a split writes its outputs: one intensity file per sample in dir, the sample list
// ("<path>\t<ID>" lines, the caller's --filelist) and, where the input has positions, a
// marker map.
struct SplitOutputs {
    std::string dir;
    std::string listPath;
    std::string mapPath;
};

// The per-sample intensity files of a split, written from records that may come in any order
// of samples. Each sample's lines are buffered and appended to its file when the buffer is
// full, so no file stays open. The buffers share memoryBudget, but each keeps at least 16 KiB
// so that appends stay large: past 16,384 samples memory grows by 16 KiB a sample. Files are
// written as StagedFiles and take their names in finish(), the sample list last: a split that
// fails or is abandoned leaves none of its files, and earlier files of those names whole.
class SampleFiles {
public:
    static constexpr std::size_t kDefaultMemoryBudget = std::size_t{256} << 20;

    // Creates dir when it does not exist. Throws InputError when it cannot, or when dir holds
    // white space (the sample list could not carry its paths).
    explicit SampleFiles(std::string dir, std::size_t memoryBudget = kDefaultMemoryBudget);

    // Keeps the split's other outputs, its sample list and (where given) its marker map, from
    // being written over by a sample's file: add() refuses an ID whose file would be one.
    void reserveOutputs(const SplitOutputs& outputs);

    // Adds a sample and returns its number (0-based, in order of addition). Throws InputError
    // when the ID is empty, holds white space (the sample list could not carry it), was added
    // before, maps to the same file name as another ID, or its file would be a reserved
    // output.
    int add(std::string_view id);

    // Number of a sample added before, or -1.
    int find(std::string_view id) const;

    // Appends one "name\tBAF\tLRR" line to sample's file. Throws InputError when a field holds
    // white space, which would break the file's three-token records.
    void append(int sample, std::string_view name, std::string_view baf, std::string_view lrr);

    // Writes every buffered line and the sample list, then gives the files their names: the
    // samples', then alongside's (another output of the split, written whole), then the
    // list's. Throws SplitWriteError naming a file that cannot be written.
    void finish(const std::string& listPath, StagedFile* alongside = nullptr);

    int size() const { return static_cast<int>(samples_.size()); }
    const std::string& path(int sample) const { return samples_[sample].path; }

private:
    struct Sample {
        std::string id;
        std::string path;
        std::string buffer;
        bool started = false;  // the file exists with its header
        std::unique_ptr<StagedFile> file;
    };

    void flush(Sample& sample);

    // A file of the split that no sample's may be, by its absolute, normal path.
    struct ReservedOutput {
        std::filesystem::path path;
        std::string what;    // "sample list", "marker map"
        std::string option;  // the option that names it elsewhere
    };

    std::string dir_;
    std::filesystem::path absoluteDir_;  // dir_ as ReservedOutput paths are written
    std::vector<ReservedOutput> reserved_;
    std::size_t memoryBudget_;
    std::size_t bufferCapacity_;
    std::vector<Sample> samples_;
    std::unordered_map<std::string, int> numberOfId_;
    std::unordered_set<std::string> fileNames_;
};

}  // namespace arraycnv

#endif
