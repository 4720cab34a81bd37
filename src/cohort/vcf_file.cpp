/*
 * Writes and reads whole VCF texts through htslib's BGZF layer and picks single values out of an
 * INFO column.
 */
#include "cohort/vcf_file.h"

#include <htslib/bgzf.h>
#include <htslib/tbx.h>

#include <cerrno>
#include <cstring>

#include "convert/staged_file.h"
#include "convert/text_output.h"
#include "text_io/input_error.h"

namespace arraycnv {

void WriteVcfFile(const std::string& path, const std::string& text) {
    // The length test comes first because size() - 3 would wrap around for a shorter path.
    if (path.size() < 3 || path.compare(path.size() - 3, 3, ".gz") != 0) {
        WriteTextOutput(path, text);
        return;
    }
    StagedFile staged(path);
    BGZF* file = bgzf_open(staged.writePath().c_str(), "w");
    if (file == nullptr) throw InputError("Cannot write " + path + ": " + std::strerror(errno));
    const bool written = bgzf_write(file, text.data(), text.size()) ==
                         static_cast<ssize_t>(text.size());
    // Closing flushes the last block, so it can fail after a good write; it runs in either case,
    // which also releases the handle.
    if (bgzf_close(file) != 0 || !written) throw InputError("Cannot write " + path);
    staged.commit();
    // The index is built from the finished file under its final name, so it has to follow
    // commit().
    if (tbx_index_build(path.c_str(), 0, &tbx_conf_vcf) != 0)
        throw InputError("Cannot index " + path);
}

std::string ReadVcfText(const std::string& path) {
    BGZF* file = bgzf_open(path.c_str(), "r");
    if (file == nullptr)
        throw InputError("VCF " + path + " could not be opened: " + std::strerror(errno));
    std::string text;
    char block[1 << 16];
    ssize_t got = 0;
    // bgzf_read gives 0 at the end and a negative number on error, so got tells the two apart
    // after the loop.
    while ((got = bgzf_read(file, block, sizeof block)) > 0)
        text.append(block, static_cast<std::size_t>(got));
    bgzf_close(file);
    if (got < 0) throw InputError("VCF " + path + " could not be read or decompressed");
    return text;
}

std::string_view InfoValue(std::string_view info, std::string_view key) {
    for (std::size_t at = 0; at <= info.size();) {
        std::size_t end = info.find(';', at);
        if (end == std::string_view::npos) end = info.size();
        const std::string_view item = info.substr(at, end - at);
        // The '=' must directly follow the key: END finds 500 in "SVTYPE=DEL;END=500" but does not
        // match "ENDX=5".
        if (item.size() > key.size() && item.starts_with(key) && item[key.size()] == '=')
            return item.substr(key.size() + 1);
        at = end + 1;
    }
    return {};
}

}  // namespace arraycnv
