#include "convert/text_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "convert/staged_file.h"
#include "store/input_error.h"

namespace arraycnv {

void WriteTextOutput(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::ferror(stdout) != 0 || std::fflush(stdout) != 0)
            throw InputError(std::string("Cannot write standard output: ") + std::strerror(errno));
        return;
    }
    StagedFile staged(path);
    std::FILE* file = std::fopen(staged.writePath().c_str(), "w");
    if (file == nullptr) throw InputError("Cannot write " + path + ": " + std::strerror(errno));
    std::fwrite(text.data(), 1, text.size(), file);
    const bool failed = std::ferror(file) != 0;
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (failed || !closed)
        throw InputError("Cannot write " + path + ": " + std::strerror(failed ? writeError : errno));
    staged.commit();
}

}  // namespace arraycnv
