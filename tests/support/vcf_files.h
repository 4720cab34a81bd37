#ifndef ARRAYCNV_TESTS_SUPPORT_VCF_FILES_H
#define ARRAYCNV_TESTS_SUPPORT_VCF_FILES_H

#include <string>

namespace arraycnv::testing {

// Writes VCF text as path: plain text, or for a path ending in .bcf a BCF written by htslib
// from the text (kept beside it as path + ".vcf"). A failure fails the calling test.
void WriteVcf(const std::string& path, const std::string& text);

}  // namespace arraycnv::testing

#endif
