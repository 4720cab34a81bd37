#include "convert/text_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "store/input_error.h"

namespace arraycnv {

void WriteTextOutput(const std::string& path, const std::string& text) {
    const bool toStdout = path == "-";
    std::FILE* file = toStdout ? stdout : std::fopen(path.c_str(), "w");
    const std::string shown = toStdout ? "standard output" : path;
    if (file == nullptr) throw InputError("Cannot write " + shown + ": " + std::strerror(errno));
    std::fwrite(text.data(), 1, text.size(), file);
    const bool failed = std::ferror(file) != 0;
    const bool closed = toStdout ? std::fflush(file) == 0 : std::fclose(file) == 0;
    if (failed || !closed) throw InputError("Cannot write " + shown + ": " + std::strerror(errno));
}

}  // namespace arraycnv
