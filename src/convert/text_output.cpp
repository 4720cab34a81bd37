/*
 * Sends finished texts to standard output or through staged files, where one path is handled as a
 * list of one and all texts are written before the first rename.
 */
#include "convert/text_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "convert/staged_file.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// Writes file's text under staged's temporary name.
void WriteStaged(const StagedFile& staged, const TextFile& file) {
    std::FILE* out = std::fopen(staged.writePath().c_str(), "w");
    if (out == nullptr) throw InputError("Cannot write " + file.path + ": " + std::strerror(errno));
    std::fwrite(file.text.data(), 1, file.text.size(), out);
    const bool failed = std::ferror(out) != 0;
    // Saved here because fclose may overwrite errno.
    const int writeError = errno;
    // Closing flushes what is still buffered, so a full disk may show up only here.
    const bool closed = std::fclose(out) == 0;
    if (failed || !closed)
        throw InputError("Cannot write " + file.path + ": " +
                         std::strerror(failed ? writeError : errno));
}

}  // namespace

void WriteTextOutput(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::ferror(stdout) != 0 || std::fflush(stdout) != 0)
            throw InputError(std::string("Cannot write standard output: ") + std::strerror(errno));
        return;
    }
    WriteTextFiles({TextFile{path, text}});
}

void WriteTextFiles(const std::vector<TextFile>& files) {
    // Held by pointer because a StagedFile can be neither copied nor moved. A throw while writing
    // destroys the list, and each destructor unlinks its uncommitted temporary.
    std::vector<std::unique_ptr<StagedFile>> staged;
    for (const TextFile& file : files) {
        staged.push_back(std::make_unique<StagedFile>(file.path));
        WriteStaged(*staged.back(), file);
    }
    for (const std::unique_ptr<StagedFile>& file : staged) file->commit();
}

}  // namespace arraycnv
