/*
 * Wraps an htslib BGZF handle as a byte source. Open creates an object only around a handle that
 * exists, so the other methods and the destructor use it without a null check, and read turns a
 * negative result into an exception.
 */
#include "convert/compressed_text.h"

#include <htslib/hfile.h>
#include <htslib/hts_log.h>

#include "text_io/input_error.h"

namespace arraycnv {

std::unique_ptr<CompressedText> CompressedText::Open(const std::string& path,
                                                     const std::string& name) {
    BGZF* file = bgzf_open(path.c_str(), "r");
    if (file == nullptr) return nullptr;
    return std::unique_ptr<CompressedText>(new CompressedText(file, name));
}

CompressedText::~CompressedText() { bgzf_close(file_); }

bool CompressedText::compressed() const { return bgzf_compression(file_) != 0; }

std::int64_t CompressedText::storedBytesRead() const {
    return static_cast<std::int64_t>(htell(file_->fp));
}

std::size_t CompressedText::read(char* into, std::size_t room) {
    // htslib logs a cut stream in lines of its own; the one message below says it for the file.
    const htsLogLevel level = hts_get_log_level();
    hts_set_log_level(HTS_LOG_OFF);
    const ssize_t got = bgzf_read(file_, into, room);
    // The log level is global to htslib, so it is put back before the result is tested: the throw
    // below would otherwise leave logging off for the rest of the process.
    hts_set_log_level(level);
    if (got < 0)
        throw InputError(
            name_ + " could not be read: " +
            (compressed() ? "its compressed data are cut or damaged" : "a read failed"));
    return static_cast<std::size_t>(got);
}

}  // namespace arraycnv
