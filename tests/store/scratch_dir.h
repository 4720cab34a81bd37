#ifndef ARRAYCNV_TESTS_STORE_SCRATCH_DIR_H
#define ARRAYCNV_TESTS_STORE_SCRATCH_DIR_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace arraycnv {

// A fresh temporary directory for one test's fixture files, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "arraycnv-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a scratch directory under " + pattern);
        dir_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string path(std::string_view name) const { return (dir_ / name).string(); }

    // Writes content, byte for byte, to the file name; returns its path.
    std::string write(std::string_view name, std::string_view content) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return path(name);
    }

private:
    std::filesystem::path dir_;
};

}  // namespace arraycnv

#endif
