#ifndef ARRAYCNV_COHORT_VCF_FILE_H
#define ARRAYCNV_COHORT_VCF_FILE_H

#include <string>
#include <string_view>

namespace arraycnv {

// Writes VCF text to path: bgzipped with a tabix index beside it when path ends ".gz",
// plain otherwise ("-": standard output). The file is written whole or not at all (as a
// StagedFile). Throws InputError naming the file when it cannot be written or indexed.
void WriteVcfFile(const std::string& path, const std::string& text);

// The value of key in a record's INFO column (KEY=VALUE items separated by ';'), a view into
// info; empty when the key is absent or a flag.
std::string_view InfoValue(std::string_view info, std::string_view key);

// Reads a VCF, plain or bgzipped, whole. Throws InputError naming it when it cannot be read.
std::string ReadVcfText(const std::string& path);

}  // namespace arraycnv

#endif
