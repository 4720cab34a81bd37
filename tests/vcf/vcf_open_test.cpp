/*
 * Opens small text files written to a temporary directory and checks both outcomes: a well-formed
 * VCF gives a file, a header and the right sample count, while a faulty input throws an InputError
 * whose whole text, path included, is compared.
 */
#include "vcf/vcf_open.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(OpenVcf, ReadsTheHeaderOfAVcf) {
    TempDir dir;
    WriteFile(dir.file("in.vcf"),
              "##fileformat=VCFv4.2\n##contig=<ID=1>\n"
              "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tA\tB\n");
    const OpenedVcf vcf = OpenVcf(dir.file("in.vcf"));
    ASSERT_NE(vcf.file, nullptr);
    ASSERT_NE(vcf.header, nullptr);
    EXPECT_EQ(bcf_hdr_nsamples(vcf.header.get()), 2);
}

TEST(OpenVcf, FaultsNameTheFile) {
    TempDir dir;
    WriteFile(dir.file("map.pfb"), "Name\tChr\tPosition\tPFB\nrs1\t1\t100\t0.5\n");
    // The first line marks the text as VCF but no #CHROM line follows, so the header is what fails
    // here, not the format check.
    WriteFile(dir.file("headless.vcf"), "##fileformat=VCFv4.2\n1\t100\trs1\tA\tG\t.\t.\t.\n");
    const std::pair<std::string, std::string> cases[] = {
        {"absent.vcf", " could not be opened: No such file or directory"},
        {"map.pfb", " is not a VCF or BCF file"},
        {"headless.vcf", " has no readable header"},
    };
    for (const auto& [name, fault] : cases) {
        const std::string path = dir.file(name);
        try {
            OpenVcf(path);
            // Without this, a call that returned normally would let the case pass unnoticed.
            ADD_FAILURE() << name << " opened";
        } catch (const InputError& error) {
            EXPECT_EQ(std::string(error.what()), "VCF file " + path + fault);
        }
    }
}

}  // namespace
}  // namespace arraycnv
