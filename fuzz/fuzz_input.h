#ifndef ARRAYCNV_FUZZ_FUZZ_INPUT_H
#define ARRAYCNV_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace arraycnv::fuzz {

// The readers take paths, so each input is written to a file of this process's own scratch
// folder (in memory where /dev/shm exists) and read back from there.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

    // Writes size bytes to name inside the folder and returns the file's path.
    std::string write(const std::string& name, const std::uint8_t* data, std::size_t size) const;
    std::string write(const std::string& name, const std::string& text) const;

    // Removes everything inside the folder, keeping the folder.
    void clear() const;

private:
    std::string path_;
};

// The process-wide scratch folder; standard error is silenced the first time it is asked for,
// since the readers report progress there and the fuzzer's own messages go to the C stream.
const ScratchFolder& Scratch();

}  // namespace arraycnv::fuzz

#endif
