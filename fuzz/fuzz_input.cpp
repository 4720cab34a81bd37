/*
 * Gives the fuzz targets a place on disk for their input bytes, because the readers open paths.
 * Scratch() builds one folder per process on first use and silences std::cerr just before; write()
 * then replaces a named file and returns its path, and the folder is deleted when the process
 * exits normally.
 */
#include "fuzz_input.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace arraycnv::fuzz {
namespace {

// A stream buffer that drops everything: the readers' progress messages cost time only.
class NullBuffer : public std::streambuf {
protected:
    // Returning the character, which is not eof, reports success, so the stream never turns bad.
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

ScratchFolder::ScratchFolder() {
    namespace fs = std::filesystem;
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's folders.
    path_ = (base / ("arraycnv-fuzz-" + std::to_string(::getpid()))).string();
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::write(const std::string& name, const std::uint8_t* data,
                                 std::size_t size) const {
    const std::string file = path_ + "/" + name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so the check below also sees errors that only show up then.
    out.close();
    if (!out) throw std::runtime_error("cannot write fuzz input " + file);
    return file;
}

std::string ScratchFolder::write(const std::string& name, const std::string& text) const {
    return write(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void ScratchFolder::clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        std::filesystem::remove_all(entry.path());
}

const ScratchFolder& Scratch() {
    static NullBuffer sink;
    // The comma expression swaps the buffer and yields true, so the static's initialisation runs
    // the swap exactly once.
    static const bool silenced = (std::cerr.rdbuf(&sink), true);
    (void)silenced;
    static const ScratchFolder folder;
    return folder;
}

}  // namespace arraycnv::fuzz
