#ifndef ARRAYCNV_CONVERT_COMPRESSED_TEXT_H
#define ARRAYCNV_CONVERT_COMPRESSED_TEXT_H

#include <htslib/bgzf.h>

#include <cstdint>
#include <memory>
#include <string>

#include "text_io/text_scanner.h"

namespace arraycnv {

// A text input read through htslib's BGZF layer, which takes gzip, bgzip and plain text
// alike, and "-" as standard input: the bytes a LineScanner splits into lines, decompressed.
class CompressedText : public ByteSource {
public:
    // The input at path, or nullptr with errno set when it cannot be opened. name is what
    // messages call it.
    static std::unique_ptr<CompressedText> Open(const std::string& path, const std::string& name);
    ~CompressedText() override;
    CompressedText(const CompressedText&) = delete;
    CompressedText& operator=(const CompressedText&) = delete;

    // Throws InputError naming the input when it cannot be read or decompressed.
    std::size_t read(char* into, std::size_t room) override;

    // Whether the input is gzip or bgzip rather than plain text.
    bool compressed() const;
    // Bytes of the input as stored (compressed) read so far, for a progress bar over its size.
    std::int64_t storedBytesRead() const;

private:
    CompressedText(BGZF* file, std::string name) : file_(file), name_(std::move(name)) {}

    BGZF* file_;
    std::string name_;
};

}  // namespace arraycnv

#endif
