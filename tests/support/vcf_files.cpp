/*
 * Turns VCF text into a test file: plain text goes straight to the path, while a BCF is made by
 * reading the text back through htslib and copying it record by record.
 */
#include "support/vcf_files.h"

#include <gtest/gtest.h>
#include <htslib/vcf.h>

#include "support/test_files.h"

namespace arraycnv::testing {

void WriteVcf(const std::string& path, const std::string& text) {
    // A path of just ".bcf" has four characters and counts as plain text.
    const bool bcf = path.size() > 4 && path.compare(path.size() - 4, 4, ".bcf") == 0;
    const std::string textPath = bcf ? path + ".vcf" : path;
    WriteFile(textPath, text);
    if (!bcf) return;
    htsFile* in = hts_open(textPath.c_str(), "r");
    ASSERT_NE(in, nullptr);
    bcf_hdr_t* header = bcf_hdr_read(in);
    htsFile* out = hts_open(path.c_str(), "wb");
    ASSERT_EQ(bcf_hdr_write(out, header), 0);
    bcf1_t* record = bcf_init();
    while (bcf_read(in, header, record) == 0) ASSERT_EQ(bcf_write(out, header, record), 0);
    bcf_destroy(record);
    bcf_hdr_destroy(header);
    // Buffered output may fail only here, at the final flush.
    ASSERT_EQ(hts_close(out), 0);
    hts_close(in);
}

}  // namespace arraycnv::testing
